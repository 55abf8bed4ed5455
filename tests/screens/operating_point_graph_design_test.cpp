// The operating-point graph drawn from designs the operating-point search
// made: its markers lie where the advanced screen's frequencies say, and
// the marked ratios give back the voltages the design was made for.
#include <gtest/gtest.h>

#include "graphs/operating_point_graph.h"
#include "operating_point_fixture.h"

using namespace orv;
using graphs::DrawnMarker;
using test::SearchFixture;

namespace {

struct GraphCase {
  const char* label;
  int target, configuration;
  std::vector<std::pair<const char*, double>> inputs;
  // The marker at the top of the range, its frequency field, the lamp
  // voltage and the bus it runs on there.
  const char* runMarker;
  const char* runFrequency;
  const char* runVoltage;
  const char* runBus;
  size_t curves;
};

const GraphCase kCases[] = {
    {"QL4010 single lamp", 1, 0, {}, "Run", "run_frequency", "running_lamp_voltage", "running_dc_bus_voltage", 2},
    {"QL4060 start capacitor", 5, 0, {}, "Run", "run_frequency", "running_lamp_voltage", "running_dc_bus_voltage",
     2},
    {"QL4050 dimming", 2, 0, {{"vmin", 300}, {"min", 10}, {"pmin", 2.8}}, "100%", "max_frequency", "vmax",
     "max_dc_bus_voltage", 3},
    {"QL4100 dimming, dual lamp parallel, voltage mode", 9, 5, {{"running_dc_bus_voltage_mode", 400}}, "100%",
     "max_frequency", "vmax", "max_dc_bus_voltage", 3},
};

const DrawnMarker* find(const graphs::OperatingPointGraph& g, const QString& label) {
  for (const DrawnMarker& m : g.drawnMarkers())
    if (m.label == label) return &m;
  return nullptr;
}

TEST(OperatingPointGraphDesigns, MarkersSitAtTheDesignsPointsAndGiveBackItsVoltages) {
  for (const GraphCase& c : kCases) {
    SCOPED_TRACE(c.label);
    SearchFixture fx(c.target, c.configuration);
    for (const auto& [name, value] : c.inputs) fx.set(name, Value(value));
    ASSERT_TRUE(fx.search->calculate(false)) << fx.messenger.texts().join("\n").toStdString();
    graphs::GraphSources s;
    s.advanced = fx.form.get();
    s.missing = &fx.missing;
    s.currentTarget = [&] { return c.target; };
    graphs::OperatingPointGraph graph(s, &fx.messenger);
    graph.setSurfaceSize(800, 500);
    fx.messenger.clear();
    ASSERT_TRUE(graph.renderOperatingPoints(true)) << fx.messenger.texts().join("\n").toStdString();
    EXPECT_EQ(graph.drawnCurves().size(), c.curves);

    const DrawnMarker* run = find(graph, QString::fromLatin1(c.runMarker));
    const DrawnMarker* ignition = find(graph, QStringLiteral("Ignition"));
    ASSERT_NE(run, nullptr);
    ASSERT_NE(ignition, nullptr);
    EXPECT_FLOAT_EQ(run->f, static_cast<float>(fx.num(c.runFrequency)));
    EXPECT_FLOAT_EQ(ignition->f, static_cast<float>(fx.num("ignition_frequency")));
    // The half-bridge's fundamental, 2 Vbus / pi, times the ratio.
    const double pi = 3.141592654;
    EXPECT_NEAR(run->ratio * 2 * fx.num(c.runBus) / pi / fx.num(c.runVoltage), 1.0, 1e-3);
    EXPECT_NEAR(ignition->ratio * 2 * fx.num("running_dc_bus_voltage") / pi / fx.num("max_ignition_voltage"), 1.0,
                1e-3);
    // The dimming ICs' minimum point is on the frequency the search wrote
    // (the curve it is drawn on is another matter).
    if (c.curves == 3) {
      const DrawnMarker* minimum = find(graph, QStringLiteral("10%"));
      ASSERT_NE(minimum, nullptr);
      EXPECT_FLOAT_EQ(minimum->f, static_cast<float>(fx.num("min_frequency")));
    }
  }
}

}  // namespace
