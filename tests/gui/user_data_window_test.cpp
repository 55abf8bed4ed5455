#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/db/database.h"
#include "fixture_db.h"
#include "frame/table_editor.h"
#include "gui/user_data_window.h"
#include "magnetics/edit_user_data_screen.h"
#include "scripted_messenger.h"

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
  test::FixtureDb fx{""};
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  test::ScriptedMessenger m;
  EditUserDataScreen screen(&db, &m, nullptr);
  gui::EditUserDataWindow window(screen);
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
