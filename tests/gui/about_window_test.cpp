#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "core/services/memory_settings.h"
#include "gui/about_window.h"
#include "gui/xbutton.h"
#include "scripted_messenger.h"
#include "screens/about_model.h"

using namespace orv;

namespace {

gui::XButton* buttonWithText(QWidget& w, const QString& text) {
  for (gui::XButton* b : w.findChildren<gui::XButton*>())
    if (b->caption() == text) return b;
  return nullptr;
}

TEST(AboutWindow, FollowsTheModelAndItsButtonsDriveIt) {
  test::ScriptedMessenger messenger;
  FormContext ctx;
  ctx.messenger = &messenger;
  MemorySettingsStore settings;  // no update host
  AboutModel model(&ctx, &settings, nullptr);
  gui::AboutWindow window(model);
  gui::TeamPictureWindow team(model);

  model.showBox();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "About Orvane");
  gui::XButton* check = buttonWithText(window, "Check for updates");
  ASSERT_TRUE(check);
  model.checkButton()->setCaption("Connecting");
  model.checkButton()->setEnabled(false);
  EXPECT_EQ(check->caption(), "Connecting");
  EXPECT_FALSE(check->isEnabled());
  model.checkButton()->setEnabled(true);

  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_TRUE(messenger.saw("Update check not configured"));
  EXPECT_EQ(check->caption(), "Check for updates");
  EXPECT_TRUE(check->isEnabled());

  // A click on the credits shows the team picture.
  QLabel* heading = nullptr;
  for (QLabel* l : window.findChildren<QLabel*>())
    if (l->text() == "Design Consultants") heading = l;
  ASSERT_TRUE(heading);
  QTest::mouseClick(heading, Qt::LeftButton);
  EXPECT_TRUE(team.isVisible());

  // Closing the window closes the box in the model.
  window.close();
  EXPECT_FALSE(model.isLoaded());
  model.showBox();
  EXPECT_TRUE(window.isVisible());
  QTest::mouseClick(buttonWithText(window, "OK"), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
