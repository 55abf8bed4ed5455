/*
 * Runs the operating-point search for a list of designs and checks that each resulting tank really
 * reaches its voltages, currents and phases. One test solves the tank in process and the other
 * with ngspice when that is installed. Each case gets a new fixture, so inputs set for one design
 * cannot reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "operating_point_fixture.h"
#include "tank_check.h"

using namespace orv;
using test::SearchFixture;
using test::TankDesign;
using test::TankSolution;

namespace {

// The target picks the IC for the fixture and also decides in tankFromAdvanced whether the design
// is read as dimming, so it must agree with the label.
struct DesignCase {
  const char* label;
  int target;
  int configuration;
  std::vector<std::pair<const char*, double>> inputs;  // on top of the fixture's T5 28 W on 400 V
};

// An empty input list runs the fixture's own lamp and bus unchanged.
const std::vector<DesignCase>& designs() {
  static const std::vector<DesignCase> cases = {
      {"QL4010 single lamp, current mode", 1, 0, {}},
      {"QL4020 dual lamp series, current mode",
       0, 2,
       {{"running_lamp_power", 72}, {"running_lamp_voltage", 292}, {"max_preheat_voltage", 450},
        {"max_ignition_voltage", 1050}, {"preheat_current", 0.4}}},
      {"QL4020 single lamp, voltage mode", 0, 1, {{"running_dc_bus_voltage_mode", 380}}},
      {"QL4040 dual lamp parallel, current mode", 4, 4, {{"running_lamp_power", 36}, {"running_lamp_voltage", 146}}},
      {"QL4060 single lamp, current mode", 5, 0, {}},
      {"QL4050 dimming, single lamp", 2, 0, {{"vmin", 300}, {"min", 10}, {"pmin", 2.8}}},
      {"QL4100 dimming, dual lamp parallel, voltage mode", 9, 5, {{"running_dc_bus_voltage_mode", 400}}},
  };
  return cases;
}

// Designs one case on the fixture screen.
TankDesign design(SearchFixture& fx, const DesignCase& c) {
  for (const auto& [name, value] : c.inputs) fx.set(name, Value(value));
  // Must come before the design is read, because it fills both the result fields and the search's
  // work data.
  EXPECT_TRUE(fx.search->calculate(false)) << fx.messenger.texts().join("\n").toStdString();
  // Compared with the fields as written, so a raised bus would not match.
  EXPECT_FALSE(fx.messenger.saw("Hard-switching")) << c.label;
  TankDesign d = test::tankFromAdvanced(*fx.form, *fx.search, c.target);
  d.label = c.label;
  return d;
}

}  // namespace

TEST(TankCheck, DesignsMeetTheirOperatingPointsInTheTransferFunction) {
  for (const DesignCase& c : designs()) {
    SearchFixture fx(c.target, c.configuration);
    const TankDesign d = design(fx, c);
    test::expectTankMeetsDesign(d, test::solveInProcess(d));
  }
}

TEST(TankCheck, DesignsMeetTheirOperatingPointsInNgspice) {
  if (headless::ngspicePath().isEmpty()) GTEST_SKIP() << "ngspice is not installed; the circuit check is skipped";
  for (const DesignCase& c : designs()) {
    SearchFixture fx(c.target, c.configuration);
    const TankDesign d = design(fx, c);
    QString error;
    const auto s = test::solveWithNgspice(d, &error);
    // A fatal check, since the solution is dereferenced next. A failed ngspice run therefore ends
    // the whole test, whereas a tank that misses its design is reported and the remaining cases
    // still run.
    ASSERT_TRUE(s.has_value()) << c.label << ": " << error.toStdString();
    test::expectTankMeetsDesign(d, *s);
  }
}
