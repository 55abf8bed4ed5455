#include <gtest/gtest.h>

#include <QStringList>

#include "core/wait_model.h"
#include "qstring_print.h"
#include "scripted_messenger.h"

using namespace orv;

namespace {
struct HandClock : Clock {
  double t = 0;
  double nowSeconds() const override { return t; }
};
struct Box {
  HandClock clock;
  test::ScriptedMessenger messenger;
  BusyState busy;
  WaitModel wait{&clock, &messenger, &busy};
  int yields = 0;
  Box() { wait.setYield([this] { ++yields; }); }
};
}  // namespace

TEST(WaitModel, TimeoutFillsTheBarAndClosesOnTheEleventhTick) {
  Box b;
  b.wait.start("Printing ... Please Wait", 5000);
  EXPECT_TRUE(b.wait.isOpen());
  EXPECT_TRUE(b.wait.progressVisible());
  EXPECT_FALSE(b.wait.cancelVisible());
  EXPECT_EQ(b.wait.progressMaximum(), 5000);
  QList<int> bar;
  int ticks = 0;
  while (b.wait.isOpen() && ticks < 20) {
    b.wait.timeoutTick();
    bar << b.wait.progressValue();
    ++ticks;
  }
  EXPECT_EQ(ticks, 11);
  EXPECT_EQ(bar, QList<int>({0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}));
  EXPECT_EQ(b.yields, 11);  // the clock turns on every tick
  b.wait.timeoutTick();     // the timer has stopped
  EXPECT_EQ(b.yields, 11);

  b.wait.start("x", 0);
  b.wait.timeoutTick();
  EXPECT_FALSE(b.wait.isOpen());
}

TEST(WaitModel, WithoutTimeoutOffersCancelAndStaysOpen) {
  Box b;
  b.wait.start("Calculating Time Domain", -1);
  EXPECT_TRUE(b.wait.cancelVisible());
  EXPECT_FALSE(b.wait.progressVisible());
  EXPECT_FALSE(b.wait.timerRunning());
  for (int i = 0; i < 50; ++i) b.wait.timeoutTick();
  EXPECT_TRUE(b.wait.isOpen());
  b.wait.finish();
  EXPECT_FALSE(b.wait.isOpen());
  b.wait.finish();  // on a closed box: nothing
}

TEST(WaitModel, ClockTurnsAtMostEverySixTenthsAndCycles) {
  Box b;
  b.wait.start("x", -1);
  const double steps[] = {0.25, 0.375, 0.5, 0.125, 1.0};  // time added before each call
  QList<int> faces;
  for (double dt : steps) {
    b.clock.t += dt;
    b.wait.stillCalculating();
    faces << b.wait.clockFace();
  }
  // 0.25: no; 0.625: step (183 again); 0.5: no; 0.625: step; 1.0: step.
  EXPECT_EQ(faces, QList<int>({183, 183, 183, 184, 185}));
  EXPECT_EQ(b.yields, 3);
  for (int i = 0; i < 10; ++i) {
    b.clock.t += 1;
    b.wait.stillCalculating();
  }
  EXPECT_EQ(b.wait.clockFace(), 183);  // 194 then back to 183
  // Start does not reset the clock.
  b.wait.start("y", -1);
  b.clock.t += 1;
  b.wait.stillCalculating();
  EXPECT_EQ(b.wait.clockFace(), 184);
}

TEST(WaitModel, CancelRaisesTheEventOnceThenClosesAndTells) {
  Box b;
  QStringList order;
  QObject::connect(&b.wait, &WaitModel::cancelRequested, [&] { order << (b.wait.isOpen() ? "event:open" : "event:closed"); });
  QObject::connect(&b.wait, &WaitModel::closed, [&] { order << "closed"; });
  b.wait.start("Calculating Time Domain", -1);
  b.wait.cancel();
  b.wait.cancel();
  EXPECT_EQ(order, QStringList({"event:open", "closed"}));
  EXPECT_TRUE(b.wait.cancelled());
  ASSERT_EQ(b.messenger.shown().size(), 1u);
  EXPECT_EQ(b.messenger.shown()[0].text, "Operation Cancelled");
  EXPECT_EQ(b.messenger.shown()[0].owner, "PleaseWait");
  EXPECT_EQ(b.messenger.shown()[0].picture, 3);
  b.wait.start("again", -1);
  EXPECT_FALSE(b.wait.cancelled());
}

TEST(WaitModel, OpenBoxKeepsTheProgramBusy) {
  Box b;
  EXPECT_FALSE(b.busy.isBusy());
  b.wait.start("x", -1);
  EXPECT_TRUE(b.busy.isBusy());
  {
    BusyGuard second(b.busy);  // a command arriving from the events the box lets through
    EXPECT_FALSE(second.acquired());
  }
  b.wait.start("restart", 1000);  // start on an open box starts over, still busy once
  b.wait.finish();
  EXPECT_FALSE(b.busy.isBusy());
  BusyGuard next(b.busy);
  EXPECT_TRUE(next.acquired());
}
