// The developer tools window as the user sees it: the input frame's check,
// label and selector sit inside the frame (an element of a control array),
// and no label is cut short by the control beside it; the trace viewer
// reaches the end of its longest line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>

#include "components/calc_trace.h"
#include "components/debug_utils.h"
#include "components/trace_viewer.h"
#include "gui/developer_windows.h"
#include "scripted_messenger.h"

using namespace orv;

TEST(DeveloperToolsWindow, InputFrameHoldsItsControlsAndLabelsFit) {
  components::DebugUtils tools(nullptr, nullptr, nullptr, nullptr, nullptr);
  gui::DebugUtilsWindow window(tools);
  tools.testSelected(components::DebugUtils::CheckUsage);
  window.show();
  QApplication::processEvents();

  QCheckBox* errorsOnly = nullptr;
  for (QCheckBox* c : window.findChildren<QCheckBox*>())
    if (c->text() == "Report errors only for all components") errorsOnly = c;
  ASSERT_TRUE(errorsOnly);
  QWidget* frame = errorsOnly->parentWidget();
  ASSERT_NE(frame, &window);
  const QList<QComboBox*> combos = window.findChildren<QComboBox*>();
  ASSERT_EQ(combos.size(), 2);
  EXPECT_FALSE(combos[0]->geometry().translated(combos[0]->parentWidget()->pos()).intersects(
      errorsOnly->geometry().translated(frame->pos())));

  for (QLabel* l : window.findChildren<QLabel*>()) {
    if (l->text().isEmpty() || !l->isVisible()) continue;
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    for (QComboBox* c : combos) {
      if (c->parentWidget() == l->parentWidget() && c->isVisible()) {
        EXPECT_FALSE(l->geometry().intersects(c->geometry())) << l->text().toStdString();
      }
    }
  }
}

// The tools are laid out in twips and nothing in them stretches: each
// test's layout gives the window its size, and the window offers no
// resizing, so the window manager draws no resize handle under it.
TEST(DeveloperToolsWindow, TakesEachLayoutsSizeAndCannotBeResized) {
  components::DebugUtils tools(nullptr, nullptr, nullptr, nullptr, nullptr);
  gui::DebugUtilsWindow window(tools);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  tools.testSelected(components::DebugUtils::CheckDescriptions);
  QApplication::processEvents();
  const int alone = window.height(), width = window.width();
  struct Case {
    const char* name;
    int test;
    bool taller;  // the input frame is shown
  } cases[] = {{"use", components::DebugUtils::CheckUsage, true},
               {"all calculations", components::DebugUtils::CheckAllCalculations, false},
               {"use again", components::DebugUtils::CheckUsage, true},
               {"descriptions", components::DebugUtils::CheckDescriptions, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tools.testSelected(c.test);
    QApplication::processEvents();
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.size(), window.maximumSize());
    EXPECT_EQ(window.width(), width);
    if (c.taller)
      EXPECT_GT(window.height(), alone);
    else
      EXPECT_EQ(window.height(), alone);
  }
}

namespace {

// The trace viewer's window on a trace file of the given text.
struct TraceWindow : ::testing::Test {
  QTemporaryDir dir;
  test::ScriptedMessenger messenger;
  components::TraceState state;
  components::TextfileViewer viewer{nullptr, &messenger, &state};
  gui::TraceViewerWindow window{viewer};
  void show(const QByteArray& trace) {
    const QString path = dir.filePath("trace.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(trace);
    f.close();
    viewer.showFile(path);
  }
  QListWidget* list() { return window.findChild<QListWidget*>(); }
};

}  // namespace

// A trace whose long lines come after a short first line still scrolls to
// the end of the longest one.
TEST_F(TraceWindow, ALongLineCanBeScrolledToItsEnd) {
  const QString longLine = QString("Component calculation for IC QL4010 ").repeated(12) + "END";
  show(QString("short\r\n%1\r\nsecond short\r\n").arg(longLine).toUtf8());
  window.resize(400, 300);
  window.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();  // the list lays its rows out later

  QListWidget* list = this->list();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->count(), 3);
  const int needed = list->fontMetrics().horizontalAdvance(longLine);
  ASSERT_GT(needed, list->viewport()->width());
  QScrollBar* bar = list->horizontalScrollBar();
  EXPECT_GE(bar->maximum() + list->viewport()->width(), needed);
  // Every row keeps the list's own row height.
  EXPECT_EQ(list->visualItemRect(list->item(1)).height(), list->visualItemRect(list->item(0)).height());
}

// The line a focused list makes current without highlighting it is not the
// chosen line: a break set then is empty, and a highlighted line is taken.
TEST_F(TraceWindow, OnlyAHighlightedLineBecomesTheBreakMessage) {
  show("first\r\nsecond\r\n");
  window.show();
  QListWidget* list = this->list();
  ASSERT_TRUE(list);
  list->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(viewer.fileLines().listIndex(), -1);
  viewer.menuClicked(components::TextfileViewer::MnuSetBreak);
  EXPECT_TRUE(state.breakMessage.isEmpty());

  list->setCurrentRow(1);  // as a click on "second" highlights it
  EXPECT_EQ(viewer.fileLines().listIndex(), 1);
  viewer.menuClicked(components::TextfileViewer::MnuSetBreak);
  EXPECT_EQ(state.breakMessage, "second");
}
