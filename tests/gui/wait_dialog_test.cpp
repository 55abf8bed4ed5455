#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "core/wait_model.h"
#include "qstring_print.h"
#include "gui/wait_dialog.h"
#include "gui/xbutton.h"
#include "scripted_messenger.h"

using namespace orv;

namespace {
struct FixedClock : Clock {
  double nowSeconds() const override { return 1; }
};
}  // namespace

TEST(WaitDialog, ShowsTheModesAndCancelWorks) {
  FixedClock clock;
  test::ScriptedMessenger messenger;
  BusyState busy;
  WaitModel wait(&clock, &messenger, &busy);
  gui::WaitDialog box(&wait);
  int cancels = 0;
  QObject::connect(&wait, &WaitModel::cancelRequested, [&] { ++cancels; });

  wait.start("Printing ... Please Wait", 5000);
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.message()->text(), "Printing ... Please Wait");
  EXPECT_TRUE(box.bar()->isVisible());
  EXPECT_FALSE(box.cancelButton()->isVisible());
  EXPECT_TRUE(box.timeoutTimer().isActive());
  EXPECT_EQ(box.timeoutTimer().interval(), 500);
  wait.timeoutTick();
  wait.timeoutTick();
  EXPECT_EQ(box.bar()->value(), 500);
  wait.finish();
  EXPECT_FALSE(box.isVisible());
  EXPECT_FALSE(box.timeoutTimer().isActive());

  wait.start("Calculating Time Domain", -1);
  EXPECT_FALSE(box.bar()->isVisible());
  ASSERT_TRUE(box.cancelButton()->isVisible());
  EXPECT_FALSE(box.timeoutTimer().isActive());
  box.cancelButton()->click();
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(box.isVisible());
  EXPECT_TRUE(wait.cancelled());
  EXPECT_FALSE(busy.isBusy());
  EXPECT_TRUE(messenger.saw("Operation Cancelled"));
}

TEST(WaitDialog, ClockFacesDiffer) {
  const QImage one = gui::WaitDialog::clockFace(0, 83, 87);
  const QImage three = gui::WaitDialog::clockFace(2, 83, 87);
  EXPECT_EQ(one.size(), QSize(83, 87));
  EXPECT_NE(one, three);
  EXPECT_EQ(gui::WaitDialog::clockFace(11, 83, 87), gui::WaitDialog::clockFace(11, 83, 87));
}
