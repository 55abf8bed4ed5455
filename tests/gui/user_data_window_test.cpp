#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>

#include "colour_contrast.h"
#include "core/db/database.h"
#include "fixture_db.h"
#include "frame/table_editor.h"
#include "gui/user_data_window.h"
#include "magnetics/edit_user_data_screen.h"
#include "scripted_messenger.h"
#include "user_data_editor_fixture.h"

using namespace orv;
using magnetics::EditUserDataScreen;

namespace {

// The edit controls of the data frame, in row order, by kind.
std::vector<QWidget*> editControls(QGroupBox* frame) {
  std::vector<QWidget*> out;
  for (QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))) out.push_back(w);
  return out;
}

}  // namespace

// Every caption of the lamp and core pages is drawn whole: no label's text is
// wider than its box, each edit control starts right of its caption and ends
// inside the frame, and every row is inside the frame, whichever page came
// first.
TEST(EditUserDataWindow, EveryCaptionOfBothPagesIsWholeAndEveryRowInReach) {
  test::UserDataEditor editor;
  EditUserDataScreen& screen = *editor.screen;
  gui::EditUserDataWindow& window = *editor.window;
  const std::pair<const char*, EditUserDataScreen::Mode> pages[] = {{"lamps", EditUserDataScreen::Mode::Lamps},
                                                                    {"cores", EditUserDataScreen::Mode::Cores},
                                                                    {"lamps after cores", EditUserDataScreen::Mode::Lamps}};
  for (const auto& [page, mode] : pages) {
    SCOPED_TRACE(page);
    if (mode == EditUserDataScreen::Mode::Lamps)
      screen.initialiseLamp();
    else
      screen.initialiseInductor();
    ASSERT_TRUE(window.isVisible());
    QGroupBox* data = nullptr;
    for (QGroupBox* g : window.findChildren<QGroupBox*>())
      if (g->title().endsWith(QLatin1String(" Details"))) data = g;
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->isVisible());
    const auto& fields = screen.editor().fields();
    QList<QLabel*> labels;
    for (QLabel* l : data->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (l->isVisible()) labels << l;
    const std::vector<QWidget*> controls = editControls(data);
    ASSERT_EQ(labels.size(), static_cast<qsizetype>(fields.size()));
    ASSERT_EQ(controls.size(), fields.size());
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    for (size_t i = 0; i < fields.size(); ++i) {
      QLabel* label = labels[static_cast<qsizetype>(i)];
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_EQ(label->text(), fields[i].label);
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
      const QRect box = controls[i]->geometry();
      EXPECT_GT(box.left(), label->geometry().right());
      EXPECT_LE(box.right(), data->width());
      EXPECT_LE(box.bottom(), data->height());
      EXPECT_LT(std::abs(box.center().y() - label->geometry().center().y()), label->height());
    }
    EXPECT_LE(data->geometry().bottom(), window.height());
  }
}

using test::drawnContrast;

// The captions of the core page read before New is pressed (no user core
// yet, nothing to edit) as well as on a new record: dark on the frame's
// grey, not grey on grey.
TEST(EditUserDataWindow, CaptionsReadWithoutARecordAsWithOne) {
  test::UserDataEditor editor;
  EditUserDataScreen& screen = *editor.screen;
  gui::EditUserDataWindow& window = *editor.window;
  screen.initialiseInductor();
  for (bool newRecord : {false, true}) {
    SCOPED_TRACE(newRecord ? "a new record" : "no record");
    if (newRecord) screen.editor().newRecord();
    QCoreApplication::processEvents();
    ASSERT_EQ(screen.editor().recordCountText(), newRecord ? "New Record" : "No Records");
    QGroupBox* data = nullptr;
    for (QGroupBox* g : window.findChildren<QGroupBox*>())
      if (g->title().endsWith(QLatin1String(" Details"))) data = g;
    ASSERT_NE(data, nullptr);
    const QImage picture = data->grab().toImage();
    int labels = 0;
    for (QLabel* l : data->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (!l->isVisible()) continue;
      SCOPED_TRACE(l->text().toStdString());
      ++labels;
      const QRect box = l->geometry();
      EXPECT_GE(drawnContrast(picture.copy(box)), 4.5);
    }
    EXPECT_EQ(labels, 7);
    // Nothing can be typed before New.
    for (QLineEdit* e : data->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
      if (e->isVisible()) {
        EXPECT_EQ(e->isEnabled(), newRecord);
      }
  }
}
