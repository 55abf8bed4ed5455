// The trace viewer and its find dialog: a file shown line by line, the
// search (case, next, wrap, new text from the top, a miss), and the break
// text and watched variable the traces share.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "components/calc_trace.h"
#include "components/trace_viewer.h"
#include "qstring_print.h"
#include "scripted_messenger.h"

using namespace orv;
using namespace orv::components;

namespace {

struct Viewer : ::testing::Test {
  QTemporaryDir dir;
  test::ScriptedMessenger m;
  TraceState state;
  TextfileViewer viewer{nullptr, &m, &state};
  TextfileFind& find = viewer.finder();

  QString write(const QByteArray& data, const char* name = "CCBomDebug.txt") {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return f.fileName();
  }
  void show() { viewer.showFile(write("Calculating value for variable 'RT'\r\nABC total\r\nnothing\r\nabc again\r\n")); }
  // Find Next as the dialog's user presses it.
  int press(const QString& text, bool matchCase = false) {
    find.findString().setText(text);
    find.matchCase().setValue(matchCase ? 1 : 0);
    find.findNextClicked();
    return viewer.fileLines().listIndex();
  }
};

}  // namespace

TEST_F(Viewer, ShowsTheFileOrSaysWhyNot) {
  show();
  EXPECT_TRUE(viewer.form().isVisible());
  EXPECT_EQ(viewer.form().caption(), "Calculation Information");
  EXPECT_EQ(viewer.fileLines().items(),
            (QStringList{"Calculating value for variable 'RT'", "ABC total", "nothing", "abc again"}));
  EXPECT_TRUE(m.shown().empty());

  const struct {
    QString file;
    QString message;
  } cases[] = {
      {dir.filePath("none.txt"), "File '%1' does not exist and cannot be viewed"},
      {write("", "empty.txt"), "Could not open file '%1' for display"},
  };
  for (const auto& c : cases) {
    m.clear();
    viewer.showFile(c.file);
    EXPECT_FALSE(viewer.form().isVisible()) << c.file.toStdString();
    ASSERT_EQ(m.shown().size(), 1u) << c.file.toStdString();
    EXPECT_EQ(m.shown()[0].text, c.message.arg(c.file));
    EXPECT_EQ(m.shown()[0].owner, "TextfileViewer");
  }
}

TEST_F(Viewer, FindWithAndWithoutCaseNextAndWrap) {
  show();
  // Without Match Case "abc" finds ABC first, then the next, then wraps.
  EXPECT_EQ(press("abc"), 1);
  EXPECT_EQ(viewer.topIndex(), 1);
  EXPECT_EQ(press("abc"), 3);
  EXPECT_EQ(press("abc"), 1);
  // A new text starts at the first line again.
  EXPECT_EQ(press("a"), 0);
  EXPECT_EQ(find.findString().items(), (QStringList{"abc", "a"}));
  EXPECT_TRUE(m.shown().empty());

  // With Match Case only the lower-case line matches ...
  EXPECT_EQ(press("ABC", true), 1);
  EXPECT_EQ(press("abc", true), 3);
  EXPECT_EQ(press("abc", true), 3);  // the only hit, found again after the wrap
  // ... and a miss names the searched text (lower-cased without Match Case)
  // and leaves the selection.
  EXPECT_EQ(press("XYZ"), 3);
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].text, "The string 'xyz' could not be found");
  m.clear();
  EXPECT_EQ(press("XYZ", true), 3);
  EXPECT_EQ(m.shown()[0].text, "The string 'XYZ' could not be found");
}

TEST_F(Viewer, FindNeedsATextAndAShownViewer) {
  m.clear();
  press("  ");
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].text, "You must enter a valid search string");
  EXPECT_EQ(m.shown()[0].owner, "TextfileFind");
  m.clear();
  press("abc");  // the viewer is not shown: nothing happens
  EXPECT_TRUE(m.shown().empty());
  EXPECT_EQ(viewer.fileLines().listIndex(), -1);
}

TEST_F(Viewer, BreakOnALineAndWatchAVariable) {
  show();
  Trace trace(&m, &state);
  press("value for");
  viewer.fileMenu().trigger(TextfileViewer::MnuSetBreak);
  EXPECT_EQ(state.breakMessage, "Calculating value for variable 'RT'");
  m.clear();
  trace.line("Calculating value for variable 'RTX'");
  EXPECT_TRUE(m.shown().empty());
  trace.line("Calculating value for variable 'RT'");
  ASSERT_EQ(m.shown().size(), 1u);
  EXPECT_EQ(m.shown()[0].text, "Breakpoint 'Calculating value for variable 'RT''");
  // No line selected: the break text is cleared.
  viewer.fileLines().setListIndex(-1);
  viewer.fileMenu().trigger(TextfileViewer::MnuSetBreak);
  EXPECT_TRUE(state.breakMessage.isEmpty());

  m.inputAnswer(QString("RT"));
  viewer.fileMenu().trigger(TextfileViewer::MnuSetTrapVariable);
  EXPECT_EQ(state.watchVariable, "RT");
  EXPECT_EQ(m.shown().back().text, "Enter variable to watch");
  m.inputAnswer(std::nullopt);
  viewer.fileMenu().trigger(TextfileViewer::MnuSetTrapVariable);
  EXPECT_TRUE(state.watchVariable.isEmpty());

  // The right button leaves only Find in the File menu.
  ASSERT_EQ(viewer.fileMenu().shownItems().size(), 3u);
  viewer.rightButtonOnList();
  ASSERT_EQ(viewer.fileMenu().shownItems().size(), 1u);
  EXPECT_EQ(viewer.fileMenu().shownItems()[0]->caption, "Find");
  // Unloading the viewer takes the find dialog with it.
  viewer.fileMenu().trigger(TextfileViewer::MnuFind);
  EXPECT_TRUE(find.form().isVisible());
  viewer.unload();
  EXPECT_FALSE(find.form().isVisible());
}
