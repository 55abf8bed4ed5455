// Esc closes the picture viewer and the user-data editor as their close
// boxes do, wherever the focus is in them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/db/database.h"
#include "core/forms/form_model.h"
#include "display/image_display.h"
#include "fixture_db.h"
#include "frame/window_services.h"
#include "gui/image_display_window.h"
#include "gui/user_data_window.h"
#include "magnetics/edit_user_data_screen.h"
#include "scripted_messenger.h"

using namespace orv;

namespace {

// Shows the window, gives the focus to `focus` (the window when null) and
// presses Esc there.
void pressEscape(QWidget& window, QWidget* focus) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QWidget* target = focus ? focus : &window;
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Escape);
  QCoreApplication::processEvents();
}

}  // namespace

TEST(EscapeCloses, ThePictureViewer) {
  test::ScriptedMessenger messenger;
  FormContext ctx;
  ctx.messenger = &messenger;
  UnavailableWindowServices bar(&messenger);
  display::ImageDisplay model("image_test", &ctx, &bar, &messenger);
  gui::ImageDisplayWindow window(model, nullptr, nullptr);
  model.form().show();
  ASSERT_TRUE(window.isVisible());
  pressEscape(window, window.canvas());
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(model.form().isVisible());
}

TEST(EscapeCloses, TheUserDataEditorEvenFromAnEditBox) {
  test::FixtureDb fx{""};
  Database db;
  ASSERT_TRUE(db.open(fx.path()));
  test::ScriptedMessenger m;
  magnetics::EditUserDataScreen screen(&db, &m, nullptr);
  gui::EditUserDataWindow window(screen);
  screen.initialiseInductor();
  ASSERT_TRUE(window.isVisible());
  QLineEdit* box = nullptr;
  for (QLineEdit* e : window.findChildren<QLineEdit*>())
    if (e->isVisible() && e->isEnabled()) box = e;
  pressEscape(window, box);
  EXPECT_FALSE(window.isVisible());
}
