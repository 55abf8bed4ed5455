#include <gtest/gtest.h>

#include "core/splash.h"

using namespace orv;

namespace {

struct Recorder {
  explicit Recorder(Splash& s) {
    QObject::connect(&s, &Splash::alphaChanged, [this](int a) { alphas.push_back(a); });
    QObject::connect(&s, &Splash::fadeOutFinished, [this] { ++finished; });
    QObject::connect(&s, &Splash::optionsRequested, [this] { ++options; });
  }
  std::vector<int> alphas;
  int finished = 0, options = 0;
};

std::vector<int> stepsFrom(int first, int step, int last) {
  std::vector<int> v;
  for (int a = first; step > 0 ? a <= last : a >= last; a += step) v.push_back(a);
  return v;
}

}  // namespace

TEST(Splash, FadeInRisesBySixToFullOpacity) {
  FormContext ctx;
  Splash s(&ctx);
  Recorder r(s);
  s.beginFadeIn();
  EXPECT_TRUE(s.form().isVisible());
  EXPECT_TRUE(s.fadeTimerEnabled());
  r.alphas.clear();
  int ticks = 0;
  while (s.fadeTimerEnabled()) {
    s.fadeTick();
    ++ticks;
  }
  auto want = stepsFrom(7, 6, 253);
  want.push_back(255);
  EXPECT_EQ(r.alphas, want);
  EXPECT_EQ(ticks, 43);
}

TEST(Splash, FadeOutFallsFrom255AndEndsOnTick41) {
  FormContext ctx;
  Splash s(&ctx);
  Recorder r(s);
  s.beginFadeIn();
  for (int i = 0; i < 5; ++i) s.fadeTick();  // a click interrupts the fade-in
  s.click();
  EXPECT_FALSE(s.fadeTimerEnabled());
  EXPECT_TRUE(s.fadeOutTimerEnabled());
  r.alphas.clear();
  int ticks = 0;
  while (s.fadeOutTimerEnabled()) {
    s.fadeOutTick();
    ++ticks;
  }
  EXPECT_EQ(r.alphas, stepsFrom(249, -6, 15));
  EXPECT_EQ(ticks, 41);
  EXPECT_EQ(r.finished, 1);
  EXPECT_FALSE(s.form().isVisible());
}

TEST(Splash, TimerAndKeys) {
  FormContext ctx;
  Splash s(&ctx);
  Recorder r(s);
  s.beginFadeIn();
  s.enableSplashTimer();
  EXPECT_TRUE(s.splashTimerEnabled());
  EXPECT_FALSE(s.keyPress('x'));
  s.splashTimerFired();
  EXPECT_FALSE(s.splashTimerEnabled());
  EXPECT_TRUE(s.fadeOutTimerEnabled());

  Splash k(&ctx);
  Recorder rk(k);
  k.beginFadeIn();
  k.enableSplashTimer();
  EXPECT_TRUE(k.keyPress('C'));
  EXPECT_EQ(rk.options, 1);
  EXPECT_FALSE(k.form().isVisible());
  EXPECT_FALSE(k.fadeTimerEnabled() || k.fadeOutTimerEnabled() || k.splashTimerEnabled());
  EXPECT_EQ(rk.finished, 0);  // no design screen follows
}

TEST(Splash, AClickDuringStartupIsNotUndoneByTheWaitTimer) {
  FormContext ctx;
  Splash s(&ctx);
  Recorder r(s);
  s.beginFadeIn();
  s.click();              // while start-up still works
  s.enableSplashTimer();  // its last step
  EXPECT_FALSE(s.splashTimerEnabled());
  while (s.fadeOutTimerEnabled()) s.fadeOutTick();
  EXPECT_EQ(r.finished, 1);
  s.enableSplashTimer();
  s.click();
  EXPECT_FALSE(s.splashTimerEnabled() || s.fadeOutTimerEnabled());
  EXPECT_EQ(r.finished, 1);
}
