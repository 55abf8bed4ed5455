// The operating-point members: worked values, failures that must be empty
// rather than inf or NaN, and the tank-physics properties the search relies
// on, checked on random feasible designs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ic_test_support.h"

using namespace orv;
using namespace orv::ic;
using namespace orv::ic::test;

namespace {

constexpr double kPi = 3.141592654;
constexpr int kQl4010 = 1, kQl4050 = 2, kQl4090 = 8, kQl4100 = 9;

double num(std::string_view name, std::initializer_list<double> args) {
  return numberOf(call(kQl4010, name, args));
}

// First-harmonic gain of the series-L, parallel-C‖R tank; R = 0 means open.
double tankGain(double l, double c, double r, double f) {
  const double w = 2 * M_PI * f;
  const double re = 1 - w * w * l * c;
  const double im = r > 0 ? w * l / r : 0.0;
  return 1 / std::sqrt(re * re + im * im);
}

struct Design {
  double l, c, vbus, vrun, prun;
};

}  // namespace

TEST(OperatingPoint, WorkedValues) {
  struct Case {
    const char* member;
    std::initializer_list<double> args;
    double expected;
  } cases[] = {
      // The lamp voltage is a peak value: R = V² / (2P).
      {"calculate_lamp_resistance", {100, 50}, 100.0},
      {"calculate_resonance", {10e-9, 1e-3}, 50329.2121},
      {"calculate_ignition_frequency", {200, 800, 1e-3, 10e-9}, 57786.8320},
      {"calculate_ignition_current", {50000, 10e-9, 800}, 2.513274123},
      {"calculate_preheat_frequency", {0.5, 10e-9, 500}, 22504.50895},
      {"calculate_l", {200, 0.9, 50000, 30}, 1.7194775e-3},
  };
  for (const Case& c : cases) EXPECT_NEAR(num(c.member, c.args), c.expected, 1e-6 * c.expected) << c.member;
  EXPECT_GT(num("calculate_ignition_frequency", {200, 800, 1e-3, 10e-9}), num("calculate_resonance", {10e-9, 1e-3}));
}

TEST(OperatingPoint, PreheatVoltageRoundsItsTermsToSingle) {
  // A = 2·Iph²·l/c, B = (Vb/π)², N = −Vb/π, each rounded to single.
  const double vb = 300, l = 2e-3, c = 4.7e-9, iph = 0.7;
  const float A = static_cast<float>(iph * iph * 2 * l / c);
  const float B = static_cast<float>((vb / kPi) * (vb / kPi));
  const float N = static_cast<float>(-vb / kPi);
  EXPECT_EQ(num("calculate_preheat_voltage", {vb, l, c, iph}), N + std::sqrt(double(A) + double(B)));
}

TEST(OperatingPoint, RunFrequencyRoundsItsVoltageRatioToSingleTheMinimumRunKeepsItDouble) {
  // The worked T5 28 W design: L = 3.4 mH, C = 3.3 nF, 400 V bus, 240 Vpk.
  const double l = 3.4e-3, c = 3.3e-9, vbus = 400, v = 240, p = 28;
  auto root = [&](double k) {
    const double a = 1 / (c * l) - 2 * std::pow(p / (c * v * v), 2);
    return std::sqrt(a + std::sqrt(a * a - (1 - k * k) / std::pow(c * l, 2))) / 6.283185308;
  };
  const double k = 4 * (vbus * 0.5) / v / kPi;
  const double withSingleK = root(static_cast<float>(k)), withDoubleK = root(k);
  ASSERT_NE(withSingleK, withDoubleK);  // the inputs tell the two apart
  const double run = num("calculate_run_frequency", {l, c, 0, vbus, v, p});
  EXPECT_DOUBLE_EQ(run, withSingleK);
  EXPECT_DOUBLE_EQ(numberOf(call(kQl4050, "calculate_min_run_frequency", {l, c, 0, v, p, 1, v, vbus})), withDoubleK);
  // The circuit simulator puts this run point at 50659.95 Hz and its tank
  // current 50.19 degrees behind the half-bridge voltage.
  EXPECT_NEAR(run, 50659.956, 1e-3);
  EXPECT_NEAR(num("calculate_phimax", {l, c, run / 1000, p, v}), -50.1938, 1e-3);
}

TEST(OperatingPoint, FailuresAreEmptyNotInfinityOrNaN) {
  struct Case {
    const char* what;
    const char* member;
    std::vector<Value> args;
  } cases[] = {
      {"c = 0", "calculate_resonance", values({0, 1e-3})},
      {"c·l < 0", "calculate_resonance", values({-1e-9, 1e-3})},
      {"preheat c = 0", "calculate_preheat_frequency", values({0.5, 0, 500})},
      {"preheat Vph = 0", "calculate_preheat_frequency", values({0.5, 10e-9, 0})},
      {"preheat voltage c = 0", "calculate_preheat_voltage", values({300, 1e-3, 0, 0.5})},
      {"preheat voltage A + B < 0", "calculate_preheat_voltage", values({300, 1e-3, -1e-9, 0.5})},
      {"ignition Vign = 0", "calculate_ignition_frequency", values({200, 0, 1e-3, 10e-9})},
      {"ignition l·c = 0", "calculate_ignition_frequency", values({200, 800, 0, 10e-9})},
      {"ignition g < 0", "calculate_ignition_frequency", values({200, -100, 1e-3, 10e-9})},
      {"lamp resistance P = 0", "calculate_lamp_resistance", values({100, 0})},
      {"run Vrun = 0", "calculate_run_frequency", values({1e-3, 10e-9, 100, 400, 0, 30})},
      {"run c = 0", "calculate_run_frequency", values({1e-3, 0, 100, 400, 200, 30})},
      // A 100 V bus cannot raise a 200 W lamp to 300 V at any frequency.
      {"run negative discriminant", "calculate_run_frequency", values({1e-3, 1e-8, 0, 100, 300, 200})},
      // The lamp damps the tank so hard that even the larger root is of a negative number.
      {"run no positive root", "calculate_run_frequency", values({1e-3, 1e-8, 0, 100, 100, 100})},
      {"phimax P = 0", "calculate_phimax", values({1e-3, 10e-9, 50, 0, 200})},
      {"phimax V = 0", "calculate_phimax", values({1e-3, 10e-9, 50, 30, 0})},
      // X overflows: a trapped failure, not an angle of −90°.
      {"phimax overflow", "calculate_phimax", values({1e-3, 10e-9, 50, 1e-310, 200})},
      {"phimin fraction = 0", "calculate_phimin", values({1e-3, 10e-9, 50, 0, 30, 150})},
      {"text argument", "calculate_lamp_resistance", {Value("abc"), Value(50.0)}},
      {"null argument", "calculate_lamp_resistance", {Value::null(), Value(50.0)}},
  };
  for (const Case& c : cases) {
    const Dispatch d = call(kQl4010, c.member, c.args);
    EXPECT_EQ(d.status, Dispatch::Status::Failed) << c.what;
    EXPECT_TRUE(d.result.isEmpty()) << c.what;
  }
  const Dispatch noMinRun = call(kQl4050, "calculate_min_run_frequency", {1e-3, 1e-8, 0, 0, 2000, 1, 1000, 400});
  EXPECT_EQ(noMinRun.status, Dispatch::Status::Failed);
}

TEST(OperatingPoint, EmptyArgumentsCountAsZero) {
  const Dispatch d = call(kQl4010, "calculate_lamp_resistance", std::vector<Value>{Value(), Value(50.0)});
  EXPECT_EQ(numberOf(d), 0.0);
}

TEST(OperatingPoint, RunFrequencyIgnoresTheResistanceArgument) {
  const double f = num("calculate_run_frequency", {1.5e-3, 6.8e-9, 0, 400, 200, 30});
  for (double r : {-5.0, 1.0, 666.0, 1e9})
    EXPECT_EQ(num("calculate_run_frequency", {1.5e-3, 6.8e-9, r, 400, 200, 30}), f) << r;
}

TEST(OperatingPoint, MinRunFrequencyOnlyOnTheDimmingIcs) {
  const std::initializer_list<double> args = {1.5e-3, 6.8e-9, 0, 200, 30, 0.1, 150, 400};
  for (int target = -1; target < kTargetCount; ++target) {
    const Dispatch d = call(target, "calculate_min_run_frequency", args);
    const bool dimming = target == kQl4050 || target == kQl4090 || target == kQl4100;
    EXPECT_EQ(d.status, dimming ? Dispatch::Status::Result : Dispatch::Status::Missing) << target;
    if (dimming) {
      EXPECT_EQ(d.answeredBy, targetModel(target));
    }
  }
}

// Random designs in the range the operating-point search sweeps.
class OperatingPointProperties : public ::testing::Test {
 protected:
  std::mt19937 rng{20240601};
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  Design randomDesign() {
    return {uniform(1e-3, 1e-2), uniform(2.2e-9, 22e-9), uniform(250, 450), uniform(60, 450), uniform(5, 80)};
  }
};

TEST_F(OperatingPointProperties, RunPointDeliversTheLampVoltageInductively) {
  int feasible = 0;
  for (int i = 0; i < 400; ++i) {
    const Design d = randomDesign();
    const double r = num("calculate_lamp_resistance", {d.vrun, d.prun});
    const Dispatch run = call(kQl4010, "calculate_run_frequency", {d.l, d.c, r, d.vbus, d.vrun, d.prun});
    if (run.status != Dispatch::Status::Result) continue;
    ++feasible;
    const double f = numberOf(run);
    SCOPED_TRACE(testing::Message() << "L=" << d.l << " C=" << d.c << " Vbus=" << d.vbus << " Vrun=" << d.vrun
                                    << " P=" << d.prun << " f=" << f);
    // The half-bridge fundamental 2·Vbus/π through the tank gives Vrun.
    EXPECT_NEAR(tankGain(d.l, d.c, r, f) * 2 * d.vbus / M_PI / d.vrun, 1.0, 1e-4);
    // The larger root is above the damped resonance: the tank is inductive.
    EXPECT_LT(num("calculate_phimax", {d.l, d.c, f / 1000, d.prun, d.vrun}), 0.0);
    // At full power the minimum-run formula is the run formula.
    const double fmin = numberOf(call(kQl4050, "calculate_min_run_frequency",
                                      {d.l, d.c, r, d.vrun, d.prun, 1.0, d.vrun, d.vbus}));
    EXPECT_NEAR(fmin / f, 1.0, 1e-5);
  }
  EXPECT_GT(feasible, 200);
}

TEST_F(OperatingPointProperties, PreheatAndIgnitionGainsHitTheirVoltages) {
  int checked = 0;
  for (int i = 0; i < 400; ++i) {
    const Design d = randomDesign();
    const double iph = uniform(0.2, 1.5), vign = uniform(500, 1500);
    const double vph = num("calculate_preheat_voltage", {d.vbus, d.l, d.c, iph});
    const double fph = num("calculate_preheat_frequency", {iph, d.c, vph});
    const double fign = num("calculate_ignition_frequency", {d.vbus / 2, vign, d.l, d.c});
    const double f0 = num("calculate_resonance", {d.c, d.l});
    SCOPED_TRACE(testing::Message() << "L=" << d.l << " C=" << d.c << " Vbus=" << d.vbus << " Iph=" << iph
                                    << " Vign=" << vign);
    // The preheat voltage solves the unloaded tank at ω = √2·Iph/(C·Vph).
    const double wExact = std::sqrt(2.0) * iph / (d.c * vph);
    EXPECT_NEAR(tankGain(d.l, d.c, 0, wExact / (2 * M_PI)) * 2 * d.vbus / M_PI / vph, 1.0, 1e-5);
    // The preheat frequency drives the capacitor current √2·Iph (with 1.414).
    EXPECT_NEAR(2 * M_PI * fph * d.c * vph / std::sqrt(2.0) / iph, 1.414 / std::sqrt(2.0), 1e-8);
    // Ignition: the unloaded tank raises (4/π)·(Vbus/2) to Vign above resonance.
    EXPECT_NEAR(tankGain(d.l, d.c, 0, fign) * 4 / M_PI * (d.vbus / 2) / vign, 1.0, 1e-6);
    EXPECT_GT(fign, f0);
    EXPECT_GT(fph, f0);
    ++checked;
  }
  EXPECT_EQ(checked, 400);
}
