// The component calculation on the shipped database, headless: the default
// design's reference circuit is resolved from the operating points the
// advanced screen found, and its values are the IC members' for those
// operating points.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "catalogue/browser_control.h"
#include "catalogue/ic/ic_model.h"
#include "components/calculator/component_calculator.h"
#include "components/progress_screen.h"
#include "components/series_match.h"
#include "core/eseries.h"
#include "core/forms/window_names.h"
#include "core/si.h"
#include "design_checks.h"
#include "magnetics/core_table.h"
#include "qstring_print.h"
#include "running_app.h"
#include "worked_design.h"

using namespace orv;
using components::ComponentVariable;

namespace {

struct Chain : test::RunningApp {
  using RunningApp::RunningApp;
  CalculatorScreen& calc() { return screens().calculator(); }
  components::ComponentCalculator& engine() { return screens().componentCalculator(); }
  const ComponentVariable* variable(const char* name) {
    const int i = engine().store().getVariableEntryNumber(QString::fromLatin1(name));
    return i < 0 ? nullptr : &engine().store().at(i);
  }
  double number(const char* name) {
    const ComponentVariable* v = variable(name);
    return v ? v->value.toDouble() : -1;
  }
  double advanced(const char* name) { return field(name)->rawValue().toDouble(); }
  double calculator(const char* name) {
    return app->forms().field(window::Calculator, QString::fromLatin1(name))->rawValue().toDouble();
  }
  // A member of the QL4010's model (or the generic one) on plain numbers.
  double member(const char* name, std::vector<double> args) {
    std::vector<Value> values;
    for (double a : args) values.emplace_back(a);
    ic::SimpleEnv env;
    const ic::Dispatch d = ic::callWithFallback(1, name, values, env);
    EXPECT_EQ(d.status, ic::Dispatch::Status::Result) << name;
    if (d.result.kind == ic::ModelResult::Kind::Scalar) return d.result.scalar.toDouble();
    for (const auto& [code, v] : d.result.pairs)
      if (code == 0) return v.toDouble();
    return -1;
  }
  // A 1 % resistor as its BOM line matches it: E12 under the E12 option,
  // E96 (the series a 1 % part is sold in) under E24.
  double resistor(double v) {
    int series = 0;
    if (calc().e12() == 1) return components::findNearestResistor(v, series, nullptr);
    double out = -1;
    EXPECT_TRUE(eseries::nearestResistorInCap(v, 96, &out));
    return out;
  }
  double capacitor(double v) {
    int series = calc().e12() == 1 ? 0 : 1;
    return components::findNearestCapacitor(v, series, nullptr);
  }
};

}  // namespace

TEST(ComponentChain, TheDefaultDesignResolvesEveryPartToTheMembersValues) {
  Chain a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  // Start-up laid the calculator out for the default IC.
  EXPECT_EQ(a.calc().form().caption(), "QL4010 Component Calculator");
  EXPECT_EQ(a.app->forms().control(window::Calculator, "outputs_frame")->caption(), "QL4010 Components");

  for (bool e12 : {false, true}) {
    SCOPED_TRACE(e12 ? "E12" : "E24");
    a.calc().setSeries(e12 ? 1 : 0, e12 ? 0 : 1);
    ASSERT_TRUE(a.screens().search().calculate(false));
    ASSERT_TRUE(a.screens().designerPort().calculateInductors(true));  // the bill rates the chokes it wound
    ASSERT_TRUE(a.calc().reset(true));
    ASSERT_TRUE(a.calc().calculateComponents(true, false)) << a.messenger.texts().join(" | ").toStdString();
    EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();

    // Every variable has a value; every designator a description and a BOM line.
    int referenced = 0;
    for (const ComponentVariable& v : a.engine().store().variables()) {
      SCOPED_TRACE(qPrintable(v.variablename));
      EXPECT_FALSE(v.value.isEmpty());
      if (v.reference.isEmpty()) continue;
      ++referenced;
      EXPECT_FALSE(v.description.isEmpty());
      EXPECT_TRUE(a.engine().bomList().references().contains(v.reference));
    }
    EXPECT_EQ(a.engine().bomList().references().size(), referenced);
    EXPECT_GT(referenced, 25);

    // The timing parts are the QL4010's members for the calculator's inputs,
    // matched to the series their 1 % lines take; those inputs are the
    // advanced screen's operating points.
    const double ct = a.number("CT");
    EXPECT_FLOAT_EQ(ct, 1e-9);
    const double frun = a.number("input_run_frequency");
    const double fign = a.number("input_ignition_frequency");
    const double fph = a.number("input_preheat_frequency");
    EXPECT_NEAR(frun, a.advanced("run_frequency"), 0.5);
    EXPECT_NEAR(fign, a.advanced("ignition_frequency"), 0.5);
    EXPECT_NEAR(fph, a.advanced("preheat_frequency"), 0.5);
    const double rt = a.resistor(a.member("component_RT", {ct, fign, frun, 0}));
    EXPECT_FLOAT_EQ(a.number("RT"), rt);
    EXPECT_FLOAT_EQ(a.number("RPH"), a.resistor(a.member("component_RPH", {rt, ct, fph, 0})));
    EXPECT_FLOAT_EQ(a.number("CPH"), a.capacitor(a.member("component_CPH", {a.number("input_preheat_time")})));
    EXPECT_FLOAT_EQ(a.number("input_preheat_time"), a.advanced("preheat_time"));
    EXPECT_FLOAT_EQ(a.number("RCS"), a.resistor(a.member("component_RCS", {a.number("input_ignition_current")})));
    EXPECT_NEAR(a.number("input_ignition_current"), a.advanced("ignition_current"), 0.005);
    // The tank is the operating point's L and C (the fields hold mH and nF).
    EXPECT_FLOAT_EQ(a.number("LRES"), si::from(Value(a.advanced("LValue")), "mH", "H", nullptr));
    EXPECT_FLOAT_EQ(a.number("CRES"), si::from(Value(a.advanced("CValue")), "nF", "F", nullptr));
    // Text values stay text: part numbers, the choke, the end-of-life resistor.
    for (const char* text : {"U1", "U2", "L1", "MPFC", "MHS", "MLS", "RV1"})
      EXPECT_TRUE(a.variable(text)->value.isString()) << text;
    EXPECT_EQ(a.variable("U1")->value.toTextOrEmpty(), "QL4010");
    EXPECT_EQ(a.variable("L1")->value.toTextOrEmpty(), "2x10mH");
    // The bus capacitors carry their half of the 500 V bus, with what their
    // leakage moves the midpoint through the balancing resistors, at most
    // 80 % of their rating.
    EXPECT_EQ(a.variable("CBUS1")->rating, "400V");
    // The outputs tab shows the outputs in descending name order.
    QStringList shown;
    for (int i = 0; i < components::kOutputFieldCount; ++i) {
      ValueField* f = a.app->forms().field(window::Calculator, "CC_ShowOutputs", i);
      if (f->isVisible()) shown << f->label();
    }
    EXPECT_EQ(shown, (QStringList{"RT", "RPH", "RCS", "LRES", "LPFC", "CT", "CRES", "CPH"}));
    // Each shows its value once in its prefix: CT is 1000 pF, not 1 KpF.
    ValueField* ctField = a.app->forms().field(window::Calculator, "CC_ShowOutputs", 5);
    EXPECT_EQ(ctField->unitsText(), "pF");
    EXPECT_NEAR(ctField->rawValue().toDouble(), 1000, 0.001);
  }
}

namespace {

// The default design's operating points found and its calculator reset with
// them.
class CalculatedChain : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
    ASSERT_TRUE(a.screens().search().calculate(false));
    ASSERT_TRUE(a.screens().designerPort().calculateInductors(true));  // the bill rates the chokes it wound
    ASSERT_TRUE(a.calc().reset(true));
  }
  Chain a{{{"display_graph_op_after_calculate", "0"}}};
};

}  // namespace

TEST_F(CalculatedChain, FindComponentsFillsTheOutputsFromTheQL4010sInputs) {
  // The QL4010's inputs show, with their frames' headings; the others hide.
  FormModel& f = a.calc().form();
  for (const char* shown : {"cc_ct", "cc_deadtime", "cc_preheat_time", "cc_run_frequency", "cc_ignition_current"})
    EXPECT_TRUE(f.field(shown)->isVisible()) << shown;
  for (const char* hidden : {"cc_ROC", "cc_ignition_time", "cc_max_frequency", "cc_phimax"})
    EXPECT_FALSE(f.field(hidden)->isVisible()) << hidden;
  EXPECT_DOUBLE_EQ(f.field("cc_ct")->rawValue().toDouble(), 1000);
  EXPECT_TRUE(f.control("FrameCaption", 0)->isVisible());
  EXPECT_FALSE(f.control("frame_phase_angle")->isVisible());
  EXPECT_FALSE(f.control("FrameCaption", 3)->isVisible());
  a.calc().buttonClick(CalculatorScreen::FindComponentsButton);
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  ValueField* first = a.app->forms().field(window::Calculator, "CC_ShowOutputs", 0);
  EXPECT_EQ(first->label(), "RT");
  EXPECT_FALSE(first->isItEmpty());
  // A Find Components run is no full bill of materials: no progress window.
  EXPECT_FALSE(a.screens().progress().form().isVisible());
}

// What the calculator tells of its last reset: it loaded the design's
// inputs, until anything else is asked of it.
TEST_F(CalculatedChain, TheCalculatorTellsWhetherItsLastResetLoadedTheDesign) {
  CalculatorScreen& c = a.calc();
  const std::uint64_t mark = c.operations();
  EXPECT_FALSE(c.loadedSince(mark));  // the fixture's load came before the mark
  ASSERT_TRUE(c.reset(true));
  EXPECT_TRUE(c.loadedSince(mark));
  EXPECT_FALSE(c.loadedSince(c.operations()));
  ASSERT_TRUE(c.calculateComponents(false, false));
  EXPECT_FALSE(c.loadedSince(mark));
  ASSERT_TRUE(c.reset(true));
  ASSERT_TRUE(c.reset(false));  // the inputs kept, not loaded
  EXPECT_FALSE(c.loadedSince(mark));
  // A load that finds a source field of the design empty is no load.
  a.field("preheat_time")->clear();
  a.messenger.rule(QString(), msg::No);
  EXPECT_FALSE(c.reset(true));
  EXPECT_FALSE(c.loadedSince(mark));
}

// The inputs loaded alone, as a walk reads every design's start-up before
// it calculates any: they are what a reset loads, but the window is not
// taken for one that shows the design or was reset for it, so that the
// design's calculation still resets it (and lays its outputs out) first.
TEST_F(CalculatedChain, InputsLoadedAloneAreAResetsAndLeaveTheNextResetToBeDone) {
  CalculatorScreen& c = a.calc();
  FormModel& f = c.form();
  const char* const inputs[] = {"cc_preheat_time", "cc_start_frequency",    "cc_ignition_frequency", "cc_deadtime",
                                "cc_ignition_ramp_time", "cc_preheat_frequency", "cc_run_frequency"};
  std::vector<Value> loaded;
  for (const char* name : inputs) {
    loaded.push_back(f.field(name)->rawValue());
    EXPECT_GT(loaded.back().toDouble(), 0) << name;
    f.field(name)->setValue(Value(0.0));
  }
  a.app->designStamp().advance();  // the design moved on
  const std::uint64_t mark = c.operations();
  a.messenger.clear();
  ASSERT_TRUE(a.screens().calculatorPort().loadInputs());
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  for (size_t i = 0; i < std::size(inputs); ++i) EXPECT_EQ(f.field(inputs[i])->rawValue(), loaded[i]) << inputs[i];
  EXPECT_FALSE(f.showsCurrentDesign());
  EXPECT_FALSE(c.loadedSince(mark));
  EXPECT_GT(c.operations(), mark);
  // The start-up the inductor designer reads resets the calculator first.
  ASSERT_TRUE(a.screens().designerPort().calculateInductors(true));
  EXPECT_TRUE(f.showsCurrentDesign());
  EXPECT_TRUE(c.loadedSince(mark));
}

// The operating points of designs not calculated yet assemble their parts
// to check what the parts stand: the last calculation's trace stays as it
// was through them, however many there are (as the check of the catalogue
// finds every design's operating points before it calculates any, the
// designs chosen without resetting the calculator).
TEST_F(CalculatedChain, AssembliesForTheOperatingPointsLeaveTheTraceAsItWas) {
  ASSERT_TRUE(a.calc().calculateComponents(false, false));
  components::Trace& trace = a.screens().componentCalculator().trace();
  const QStringList calculated = trace.lines();
  ASSERT_GT(calculated.size(), 10);
  // Each line input and configuration is a design of parts of its own.
  catalogue::BrowserControl& cat = a.app->catalogue();
  int assembled = 0;
  for (const int kind : {KindConfiguration, KindInput}) {
    cat.setup(kind);
    for (const catalogue::ValidItem& item : cat.validItems()) {
      ASSERT_TRUE(cat.itemSelect(kind, item.id, {.resetCalculator = false}));
      if (a.screens().search().calculate(false)) ++assembled;
    }
  }
  ASSERT_GT(assembled, 4);
  EXPECT_TRUE(trace.keepsLines());
  EXPECT_EQ(trace.lines(), calculated);
}

// Every IC's calculator resets without a word; an IC whose reference
// circuit is not in the database says so instead of an empty BOM.
TEST_F(CalculatedChain, EveryICsCalculatorResetsWithoutAWord) {
  for (int target = 0; target < ic::kTargetCount; ++target) {
    SCOPED_TRACE(testing::Message() << "target " << target);
    a.messenger.clear();
    a.app->selection().setCurrentTarget(target);
    EXPECT_TRUE(a.calc().reset(false));
    EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
    // The ICs whose circuit is shipped run through the catalogue-wide chain.
    const auto info = a.app->database().selectQuiet(
        SqlStatement(QStringLiteral("SELECT \"BOMTable\" FROM \"Target:Info\" WHERE \"TargetNo\" = %1").arg(target)));
    ASSERT_TRUE(info && info->recordCount() == 1);
    const auto rows = a.app->database().selectQuiet(
        SqlStatement(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(info->cell(0, 0).toString())));
    if (rows && rows->recordCount() > 0) continue;
    EXPECT_FALSE(a.calc().calculateComponents(false, false));
    EXPECT_TRUE(a.messenger.saw("is not in the database yet"));
  }
}

TEST(ComponentChain, EveryQL4010DesignOfTheCatalogueGetsItsFullBillOfMaterials) {
  // The DC input's push-pull transformer is the transformer designer's part
  // (its BOM text): those designs run with the whole chain, not here.
  Chain a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  catalogue::BrowserControl& cat = a.app->catalogue();
  int designs = 0;
  cat.setup(KindInput);
  const std::vector<catalogue::ValidItem> inputs = cat.validItems();
  for (const catalogue::ValidItem& in : inputs) {
    SCOPED_TRACE(qPrintable(in.name));
    ASSERT_TRUE(cat.itemSelect(KindInput, in.id));
    if (a.field("line_input_schematic")->rawValue().toTextOrEmpty() == "DC24") continue;
    cat.setup(KindLamp);
    const std::vector<catalogue::ValidItem> lamps = cat.validItems();
    for (const catalogue::ValidItem& lamp : lamps) {
      SCOPED_TRACE(qPrintable(lamp.name));
      if (lamp.userData) continue;
      ASSERT_TRUE(cat.itemSelect(KindLamp, lamp.id));
      cat.setup(KindConfiguration);
      const std::vector<catalogue::ValidItem> configs = cat.validItems();
      for (const catalogue::ValidItem& c : configs) {
        SCOPED_TRACE(qPrintable(c.name));
        ASSERT_TRUE(cat.itemSelect(KindConfiguration, c.id));
        a.messenger.clear();
        ASSERT_TRUE(a.screens().search().calculate(false));
        ASSERT_TRUE(a.screens().designerPort().calculateInductors(true));
        ASSERT_TRUE(a.calc().reset(true));
        EXPECT_TRUE(a.calc().calculateComponents(true, false));
        EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
        EXPECT_FALSE(a.engine().bomList().isEmpty());
        ++designs;
      }
    }
  }
  EXPECT_GT(designs, 800);
}

// The transformer designer's turns factor is what the calculation reads,
// and it stays until the next transformer design; the search's nominal
// input voltage is kept in the same place.
TEST(ComponentChain, TheTransformerRatioFactorReachesTheCalculation) {
  Chain a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  DesignValues& shared = a.app->designValues();
  EXPECT_FLOAT_EQ(shared.transformerRatioFactor, 1.0f);
  for (magnetics::DesignerServices* s : {&a.screens().inductor().services(), &a.screens().transformer().services()})
    EXPECT_EQ(s->designValues, &shared);
  shared.transformerRatioFactor = 2.5f;  // as a transformer design leaves it
  ASSERT_TRUE(a.screens().search().calculate(false));
  EXPECT_FLOAT_EQ(shared.nominalInputVoltage, a.screens().search().vinNom());
  EXPECT_GT(shared.nominalInputVoltage, 0.0f);
  ASSERT_TRUE(a.screens().designerPort().calculateInductors(true));
  EXPECT_FLOAT_EQ(shared.transformerRatioFactor, 2.5f);
  ASSERT_TRUE(a.calc().reset(true));
  ASSERT_TRUE(a.calc().calculateComponents(false, false));
  EXPECT_FLOAT_EQ(shared.transformerRatioFactor, 2.5f);  // not used up by a run
}

namespace {

// One BOM line the design must show: its value and rating texts, or only
// that a part of that designator is there (nullptr: not compared).
struct ExpectedLine {
  const char* reference;
  const char* value;
  const char* rating;
};

struct DesignCase : test::DesignKey {
  std::vector<ExpectedLine> lines;
};

// Selects the design, runs the main window's calculation and compares the
// lines it expects.
void calculateAndCompareLines(Chain& a, const DesignCase& c) {
  ASSERT_TRUE(test::calculateDesign(a, c));
  for (const ExpectedLine& e : c.lines) {
    SCOPED_TRACE(e.reference);
    const components::BOMLine* l = test::billLine(a, QString::fromLatin1(e.reference));
    ASSERT_NE(l, nullptr);
    if (e.value) {
      EXPECT_EQ(l->value, e.value);
    }
    if (e.rating) {
      EXPECT_EQ(l->rating, e.rating);
    }
  }
}

// The designators of the parts that block a voltage: switches, diodes,
// bridges and the bus capacitors.
bool blocksAVoltage(const QString& reference) {
  static const QRegularExpression parts(QStringLiteral("^(M|Q\\d|D\\d|DPFC|DBOOT|BR\\d|CBUS)"));
  return parts.match(reference).hasMatch();
}

}  // namespace

// Designs whose parts were sized by faulty rules: the compact ballasts'
// switch class on a 500 V bus, the halogen transformer's columns and output
// transformer, the push-pull converter's source resistor. Every switch,
// diode and bus capacitor of each says its voltage.
TEST(ComponentChain, SwitchDiodeAndBusCapacitorLinesCarryTheirVoltage) {
  const DesignCase cases[] = {
      {"QL4060", "90 to 265VAC/500VDC", "T5 28W", "Single lamp/current-mode heating",
       {{"MHS", "QF301", "650V"}, {"MLS", "QF301", "650V"}}},
      {"QL4100", "90 to 265VAC/500VDC", "T5 35W", "Dual lamp series/current-mode heating",
       {{"MHS", "QF302", "650V"}, {"MLS", "QF302", "650V"}, {"MPFC", nullptr, "650V"}, {"RT", nullptr, nullptr}}},
      {"QL4060", "220 to 240VAC/400VDC", "T5 28W", "Single lamp/current-mode heating",
       {{"MHS", "QF201", "500V"}, {"MPFC", nullptr, "500V"}}},
      {"QL4010", "90 to 265VAC/500VDC", "T5 28W", "Single lamp/current-mode heating",
       {{"MHS", "QF301", "650V"}, {"MPFC", nullptr, "650V"}}},
      {"QL4070", "230VAC halogen transformer", "Halogen 12V 20W", "Electronic Transformer",
       {{"D1", "1 A", "600V"}, {"Q1", "3 A", "500V"}, {"T1", "9.6:1, 20W", nullptr}}},
      {"QL4070", "120VAC halogen transformer", "Halogen 12V 50W", "Electronic Transformer",
       {{"D1", "1 A", "600V"}, {"Q1", "11 A", "500V"}, {"T1", "5:1, 50W", nullptr}}},
      {"QL4020", "24VDC", "T5 28W", "Single lamp/current-mode heating",
       // RS sized with the slope compensation's ramp on top of the peak
       {{"RS", "0.1 Ohm", "1W"}, {"Q1", "20 A", "150V"}, {"RSUPPLY", "1 KOhm", nullptr}}},
  };
  Chain a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  for (const DesignCase& c : cases) {
    SCOPED_TRACE(qPrintable(c.name()));
    calculateAndCompareLines(a, c);
    if (HasFatalFailure()) return;
    static const QRegularExpression volts(QStringLiteral("\\d+ ?V"));
    for (const components::BOMLine& l : a.engine().bomList().lines()) {
      if (!blocksAVoltage(l.reference.section(QLatin1Char(','), 0, 0))) continue;
      EXPECT_TRUE(volts.match(l.rating).hasMatch() || volts.match(l.type).hasMatch())
          << l.reference.toStdString() << ": " << l.type.toStdString() << ", " << l.value.toStdString() << ", "
          << l.rating.toStdString();
    }
  }
}

namespace {
// QL4010 / `input` / T5 28W / Single lamp/current-mode heating, its
// operating point calculated, for a test that then types on its bus.
void calculateQl4010T5On(Chain& a, const char* input) {
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  catalogue::BrowserControl& cat = a.app->catalogue();
  ASSERT_TRUE(cat.find(-1, KindTarget, "QL4010", false));
  ASSERT_TRUE(cat.find(-1, KindInput, QString::fromUtf8(input), false));
  ASSERT_TRUE(cat.find(-1, KindLamp, "T5 28W", false));
  ASSERT_TRUE(cat.find(-1, KindConfiguration, "Single lamp/current-mode heating", false));
  ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
}
}  // namespace

// The switch members give a part number alone; their rows rate it as its
// class is made (400, 500 or 650 V parts) from the bus, by the bounds at
// which the members change class: 350 and 450 V for the half-bridge, 360
// and 460 V for the PFC switch, also on a bus typed on the advanced screen
// (behind the 120 V input, whose highest line's crest, 198 V, a boost stage
// lifts to each of these buses).
TEST(ComponentChain, SwitchRowsRateTheClassTheMembersPick) {
  Chain a({{"display_graph_op_after_calculate", "0"}});
  calculateQl4010T5On(a, "120VAC/400VDC");
  if (testing::Test::HasFatalFailure()) return;
  struct Case { double bus; char halfBridge, pfc; } cases[] = {
      {350, '1', '1'}, {351, '2', '1'}, {360, '2', '1'}, {361, '2', '2'},
      {450, '2', '2'}, {451, '3', '2'}, {460, '3', '2'}, {461, '3', '3'},
  };
  const char* const kRating[] = {"400V", "500V", "650V"};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bus << " V");
    a.field("running_dc_bus_voltage")->setValue(Value(c.bus));
    ASSERT_TRUE(a.calc().reset(true));
    ASSERT_TRUE(a.calc().calculateComponents(true, false)) << a.messenger.texts().join(" | ").toStdString();
    const components::VariableStore& store = a.screens().componentCalculator().store();
    for (const auto& [reference, digit] : {std::pair{"MHS", c.halfBridge}, std::pair{"MLS", c.halfBridge},
                                          std::pair{"MPFC", c.pfc}}) {
      SCOPED_TRACE(reference);
      const int at = store.getVariableEntryNumber(reference);
      ASSERT_GE(at, 0);
      const QString part = store.at(at).value.toTextOrEmpty();
      ASSERT_EQ(part.size(), 5);
      EXPECT_EQ(part[2], QLatin1Char(digit)) << part.toStdString();
      EXPECT_EQ(store.at(at).rating, kRating[digit - '1']);
    }
  }
}

// A bus typed at or below the highest line's crest on a boost PFC input is
// no design: the PFC choke's auxiliary winding gives nothing to arm the
// controller's zero-current detector at the crest, and no resistor into it
// can be sized. The bill is refused with the figures (it was made, on a
// 350 V bus behind 265 V).
TEST(ComponentChain, ABusBelowTheHighestLinesCrestHasNoZeroCurrentResistor) {
  Chain a({{"display_graph_op_after_calculate", "0"}});
  calculateQl4010T5On(a, "90 to 265VAC/400VDC");
  if (testing::Test::HasFatalFailure()) return;
  a.field("running_dc_bus_voltage")->setValue(Value(350));
  ASSERT_TRUE(a.calc().reset(true));
  a.messenger.clear();
  EXPECT_FALSE(a.calc().calculateComponents(true, false));
  EXPECT_TRUE(a.messenger.texts().join(" | ").contains(
      "component_RZCD' FAILED (the bus, 350 V, is not above the crest of the highest line, 374.8 V at 265 V"))
      << a.messenger.texts().join(" | ").toStdString();
}

namespace {

// A design of the catalogue and the whole-catalogue checks its parts fail
// when they sit too close to their stress.
struct StressedDesign {
  DesignCase design;
  std::vector<const char*> checks;  // the design_checks.h checks it must pass
};

}  // namespace

// Designs whose parts sat too close to their highest stress: the half-bridge
// behind the full-bridge rectifier (358 V at 253 V) and the doubler (373 V
// at 132 V) on 400 V parts; the compact ballast's resonant capacitor at
// 1000 V for a 985.5 V ignition that its start-up simulation takes to
// 1303 V; two electrolytics in series on 500 V without balancing resistors;
// a rectifier's bus capacitor at the E6 value below its rule (22 uF for
// 24.5 uF). Each now passes the checks a bench engineer would make.
TEST(ComponentChain, PartsAreRatedForTheirHighestStress) {
  const StressedDesign cases[] = {
      {{"QL4050", "230VAC full-bridge rectifier", "TC-TEL 32W", "Single lamp/current-mode heating",
        {{"MHS", "QF201", "500V"}, {"MLS", "QF201", "500V"}, {"CBUS", "33 uF", "450V"}}},
       {"switches rated for their voltage", "capacitors rated for their voltage", "bus capacitors at least their rule"}},
      {{"QL4050", "120VAC voltage doubler", "TC-TEL 32W", "Single lamp/current-mode heating",
        {{"MHS", "QF201", "500V"}, {"MLS", "QF201", "500V"}, {"CBUS1", nullptr, "250V"}}},
       {"switches rated for their voltage", "capacitors rated for their voltage", "bus capacitors at least their rule"}},
      {{"QL4100", "120VAC voltage doubler", "T5 35W", "Dual lamp series/current-mode heating",
        {{"CRES", "5.6 nF", "2000V"}, {"CP", "10 nF", "2000V"}, {"MHS", "QF202", "500V"}}},
       {"resonant capacitors rated for their peak", "switches rated for their voltage"}},
      {{"QL4030", "90 to 265VAC/500VDC", "T5 49W HO", "Single lamp/current-mode heating",
        {{"CBUS1", "33 uF", "400V"}, {"RBAL1", "604 KOhm", "0.5W, 350V"}, {"RBAL2", "604 KOhm", "0.5W, 350V"},
         {"MHS", "QF302", "650V"}, {"DPFC", "1 A", "800V"}}},
       {"series bus capacitors balanced", "capacitors rated for their voltage", "switches rated for their voltage",
        "diodes rated for their voltage"}},
  };
  Chain a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  test::StartupPeaks peaks;
  for (const StressedDesign& s : cases) {
    const DesignCase& c = s.design;
    SCOPED_TRACE(qPrintable(c.name()));
    calculateAndCompareLines(a, c);
    if (HasFatalFailure()) return;
    const test::DesignFacts facts = test::readDesignFacts(a, c.name(), QLatin1String(c.ic), *cores, &peaks);
    QStringList failing;
    for (const test::CheckFailure& f : test::checkDesign(facts))
      for (const char* check : s.checks)
        if (f.check == QLatin1String(check)) failing << f.check + ": " + f.text;
    EXPECT_TRUE(failing.isEmpty()) << failing.join("\n").toStdString();
    if (QLatin1String(c.ic) == QLatin1String("QL4100")) {
      // The start-up simulation peaks above the ignition: 1131 V before the
      // run and 1303 V as the lamp's resistance falls after ignition.
      ASSERT_TRUE(facts.startupPeakV);
      EXPECT_NEAR(*facts.startupPeakV, 1302.9, 5);
      EXPECT_FLOAT_EQ(facts.ignitionV, 985.5);
    }
  }
}
