#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTest>

#include "catalogue/selection_state.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "gui/form_controls_view.h"
#include "gui/screen_windows.h"
#include "gui/toolbar_icons.h"
#include "gui/xbutton.h"
#include "scripted_messenger.h"
#include "screens/advanced_screen.h"
#include "screens/simple_screen.h"
#include "frame/web_links.h"
#include "fake_window_services.h"

using namespace orv;

namespace {
const QString kAssets = QStringLiteral(ORV_SOURCE_DIR "/data");

struct Screens {
  test::ScriptedMessenger messenger;
  MissingFields missing{&messenger};
  FormContext ctx;
  WebLinks links;
  test::FakeWindowServices services;
  FormRegistry registry{&messenger};
  catalogue::SelectionState selection{nullptr, &registry, &messenger};
  SimpleScreen simple{&ctx, &services, &messenger};
  AdvancedScreen advanced{&ctx, &services, &messenger};
  gui::ToolbarIcons icons{kAssets};
  Screens() {
    ctx.messenger = &messenger;
    ctx.missing = &missing;
    services.messages = &messenger;
    services.links = &links;
    registry.add(&simple.form());
    registry.add(&advanced.form());
    advanced.setRegistry(&registry);
    advanced.setSelection(&selection);
    advanced.setSimpleForm(&simple.form());
    simple.setAdvancedForm(&advanced.form());
    simple.load();
    advanced.load();
  }
};
}  // namespace

TEST(SimpleWindow, ButtonsFollowAndDriveTheScreen) {
  Screens s;
  int chains = 0;
  s.simple.hooks().calculateOperatingPoints = [&](bool) {
    ++chains;
    return false;
  };
  gui::SimpleWindow w(s.simple, nullptr, &s.icons, kAssets);
  w.show();
  gui::XButton* design = w.mainButton(SimpleScreen::kDesignBallastButton);
  ASSERT_TRUE(design);
  EXPECT_TRUE(design->look().picture);
  QTest::mouseClick(design, Qt::LeftButton);
  EXPECT_EQ(chains, 1);
  s.simple.setMainButtonEnabled(1, false);
  EXPECT_FALSE(w.mainButton(KindInput)->isEnabled());
  EXPECT_EQ(w.menuBar()->actions().size(), 5);
}

TEST(SimpleWindow, ThePictureButtonsWorkFromTheKeyboard) {
  Screens s;
  int chains = 0;
  s.simple.hooks().calculateOperatingPoints = [&](bool) {
    ++chains;
    return false;
  };
  gui::SimpleWindow w(s.simple, nullptr, &s.icons, kAssets);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  // Tab reaches every enabled picture button.
  QSet<int> reached;
  for (int i = 0; i < 40 && QApplication::focusWidget(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int b = 0; b < SimpleScreen::kMainButtons; ++b)
      if (QApplication::focusWidget() == w.mainButton(b)) reached.insert(b);
  }
  for (int b = 0; b < SimpleScreen::kMainButtons; ++b)
    EXPECT_EQ(reached.contains(b), w.mainButton(b)->isEnabled()) << b;

  // The focused button shows it, and Space, Return and Enter press it.
  gui::XButton* design = w.mainButton(SimpleScreen::kDesignBallastButton);
  w.mainButton(0)->setFocus(Qt::TabFocusReason);
  const QImage unfocused = design->grab().toImage();
  design->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(design->hasFocus());
  EXPECT_NE(design->grab().toImage(), unfocused);
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(design, key);
  EXPECT_EQ(chains, 3);
}

TEST(AdvancedWindow, TabsShowTheirFramesAndTheDebugTabNeverShows) {
  Screens s;
  gui::AdvancedWindow w(s.advanced, nullptr, &s.icons, kAssets);
  s.advanced.form().show();
  s.advanced.setLayout();
  QApplication::processEvents();
  auto* inputs = qobject_cast<gui::TabStripWidget*>(w.controls()->widget("input_tabstrip"));
  auto* outputs = qobject_cast<gui::TabStripWidget*>(w.controls()->widget("output_tabstrip"));
  ASSERT_TRUE(inputs && outputs);
  EXPECT_FALSE(outputs->tabBar()->isTabVisible(1));
  inputs->tabBar()->setCurrentIndex(1);  // the user picks "Lamp"
  EXPECT_EQ(s.advanced.form().tabStrip("input_tabstrip")->selected(), 1);
  EXPECT_TRUE(w.controls()->widget("frame_preheat")->isVisible());
  EXPECT_FALSE(w.controls()->widget("frame_bus_voltage")->isVisible());
  EXPECT_EQ(s.advanced.form().control("InputInfo", 1)->caption(), "No Lamp Selected");

  // A hidden field's widget hides with it.
  s.advanced.form().control("preheat_current")->setVisible(false);
  EXPECT_FALSE(w.controls()->widget("preheat_current")->isVisible());

  // The close box hides the screen and shows the main window.
  w.close();
  EXPECT_FALSE(s.advanced.form().isVisible());
  EXPECT_TRUE(s.simple.form().isVisible());
}

TEST(AdvancedWindow, DroppedHistoryListClosesWhenTheFocusMovesAway) {
  Screens s;
  ComboModel* list = s.advanced.form().combo("CalculationPulldown");
  gui::AdvancedWindowHooks hooks;
  hooks.historyListLostFocus = [list] { list->setVisible(false); };
  gui::AdvancedWindow w(s.advanced, nullptr, &s.icons, kAssets, hooks);
  s.advanced.form().show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  s.advanced.form().tabStrip("output_tabstrip")->setSelected(0);
  list->setItems({"Calculation #1 - QL4010"});
  list->setVisible(true);
  QWidget* shown = w.controls()->widget("CalculationPulldown");
  ASSERT_TRUE(shown->isVisible());
  EXPECT_TRUE(shown->hasFocus());
  w.controls()->widget("input_tabstrip")->setFocus(Qt::MouseFocusReason);
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(shown->isVisible());
}

TEST(AdvancedWindow, EscapeClosesTheDroppedHistoryList) {
  Screens s;
  ComboModel* list = s.advanced.form().combo("CalculationPulldown");
  gui::AdvancedWindowHooks hooks;
  hooks.historyListLostFocus = [list] { list->setVisible(false); };
  gui::AdvancedWindow w(s.advanced, nullptr, &s.icons, kAssets, hooks);
  s.advanced.form().show();
  s.advanced.form().tabStrip("output_tabstrip")->setSelected(0);
  list->setItems({"Calculation #1 - QL4010", "Calculation #2 - QL4010"});
  list->setVisible(true);
  QWidget* shown = w.controls()->widget("CalculationPulldown");
  ASSERT_TRUE(shown->isVisible());
  QTest::keyClick(shown, Qt::Key_Down);  // moving in the list keeps it open
  EXPECT_TRUE(list->isVisible());
  QTest::keyClick(shown, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(shown->isVisible());
  EXPECT_TRUE(s.advanced.form().isVisible());
}

TEST(AdvancedWindow, StepButtonsReachTheScreen) {
  Screens s;
  int calculations = 0;
  s.advanced.hooks().calculate = [&](bool advanced) {
    EXPECT_TRUE(advanced);
    ++calculations;
    return true;
  };
  gui::AdvancedWindow w(s.advanced, nullptr, &s.icons, kAssets);
  w.show();
  QTest::mouseClick(w.controls()->button("Command_Button", 0), Qt::LeftButton);
  EXPECT_EQ(calculations, 1);
}
