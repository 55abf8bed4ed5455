// The transformer designer window on its model: the magnetising current,
// the design on the DC input, the ratio factor, the stale-text rule.
#include <gtest/gtest.h>

#include "designer_fixture.h"
#include "magnetics/output_choke_design.h"
#include "magnetics/transformer_screen.h"

namespace orv::magnetics {
namespace {

using Row = test::DesignerFixture::Row;
const Row kRows[] = {
    {"Transformer", "tfr_inputvoltage", -1, "min_input_voltage"},
    {"Transformer", "tfr_totalballastpower", -1, "pfc_input_power"},
    {"Transformer", "tfr_outputvoltage", -1, "running_dc_bus_voltage"},
    {"Transformer", "tfr_runfrequency", -1, "run_frequency"},
    {"Transformer", "tfr_peakfluxdensity", -1, nullptr, 200},
    {"Transformer", "tfr_imag", -1, nullptr},
};

class TransformerScreenTest : public ::testing::Test {
 protected:
  TransformerScreenTest() : screen(&f.context, &f.toolbarServices) {
    // The 24 V DC input: 20..28 V, a 400 V bus, 36 W, run at 45 kHz (the
    // load set brings the frequency in kHz).
    f.set("allow_transformer", "yes");
    f.set("min_input_voltage", 20.0);
    f.set("max_input_voltage", 28.0);
    f.set("running_dc_bus_voltage", 400.0);
    f.set("pfc_input_power", 36.0);
    f.set("run_frequency", 45.0);
    f.wire(screen, kRows);
    screen.services().designValues = &values;
    screen.load();
  }
  Value value(const char* name) { return screen.form().field(QString::fromLatin1(name))->getValue(); }

  test::DesignerFixture f;
  TransformerScreen screen;
  DesignValues values;
};

TEST_F(TransformerScreenTest, DesignsThePushPullTransformer) {
  ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(f.messenger.shown().empty());
  EXPECT_DOUBLE_EQ(value("tfr_imag").toDouble(), 0.2);          // 0.1 x 36 / 18
  EXPECT_DOUBLE_EQ(value("tfr_primarycurrent").toDouble(), 2.0);
  EXPECT_DOUBLE_EQ(value("tfr_primarydiameter").toDouble(), 0.6);  // 2 strands: 0.8 mm is above 2 x 0.31 mm at 45 kHz
  const QStringList halves = value("tfr_primaryturns").toText().split(QLatin1Char('+'));
  ASSERT_EQ(halves.size(), 2);
  EXPECT_EQ(halves[0], halves[1]);
  const int np = 2 * halves[0].toInt();
  // Faraday at the advanced screen's highest input: 28 V across each half at
  // 45 kHz stays under the 200 mT of the field on the core taken.
  const QString core = screen.form().combo(QStringLiteral("tfr_ComboCore"))->text();
  const auto cores = readCoreTable(f.db);
  ASSERT_TRUE(cores);
  const int row = findCore(*cores, core);
  ASSERT_GE(row, 0) << core.toStdString();
  const double ae = (*cores)[static_cast<size_t>(row)].ae.toDouble() * 1e-6;
  EXPECT_LE(28 / (4 * 45e3 * (np / 2) * ae), 0.2);
  const double ns = value("tfr_secondaryturns").toDouble();
  // 400 V from 20 V at the converter's duty of 0.8: 25 turns per turn of a half.
  EXPECT_DOUBLE_EQ(ns, np * 12.5);
  EXPECT_FLOAT_EQ(values.transformerRatioFactor, float(np / ns * 0.68));
  EXPECT_EQ(value("tfr_BOMValue").toText(), QStringLiteral("%1T+%1T 2x0.6mm, %2T").arg(np / 2).arg(np / 2 * 25));
  EXPECT_FALSE(screen.form().combo(QStringLiteral("tfr_ComboCore"))->text().isEmpty());
}

// The converter's output choke is designed with the transformer, from the
// same inputs the component calculation sizes RS and LOUT's inductance
// from, and its tab shows what the bill's LOUT line names (it showed no
// choke at all; the bill had its inductance and current only).
TEST_F(TransformerScreenTest, DesignsTheOutputChokeOfTheConverter) {
  ASSERT_TRUE(screen.calculate(true)) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  const auto cores = readCoreTable(f.db);
  ASSERT_TRUE(cores);
  // Ip 2 A as its field holds it, 20..28 V, 400 V, 45 kHz.
  const OutputChokeResult r = designOutputChoke({2.0, 20, 28, 400, 45000}, *cores);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // Half the 0.1 A bus current of ripple at 28 V: 400 x 0.429 / (90 kHz x
  // 0.05 A) = 38.1 mH.
  EXPECT_NEAR(value("tfr_loutinductance").toDouble(), 38.1, 1e-9);
  EXPECT_NEAR(value("tfr_loutlimitcurrent").toDouble(), r.limitA, 1e-9);
  EXPECT_EQ(value("tfr_loutcore").toText(), r.core);
  EXPECT_DOUBLE_EQ(value("tfr_loutturns").toDouble(), r.winding.turns);
  EXPECT_DOUBLE_EQ(value("tfr_loutgap").toDouble(), r.winding.gapMm);
  EXPECT_DOUBLE_EQ(value("tfr_loutdiameter").toDouble(), r.winding.wireMm);
  EXPECT_DOUBLE_EQ(value("tfr_loutflux").toDouble(), r.winding.fluxMt);
  EXPECT_LT(r.winding.fluxMt, 300);
  EXPECT_EQ(value("tfr_loutBOMValue").toText(), r.bomValue);
  EXPECT_TRUE(value("tfr_loutBOMValue").toText().startsWith(r.core + QLatin1Char(' ')));
}

// The magnetising current sets the primary turns. The one the window worked
// out follows the power and the input voltage it came from, typed or stored
// without an event; one the user typed stays.
TEST_F(TransformerScreenTest, TheMagnetisingCurrentFollowsThePowerItCameFrom) {
  // What 100 W designs when the inputs are loaded for it.
  f.set("pfc_input_power", 100.0);
  ASSERT_TRUE(screen.calculate(true));
  const QString turnsFor100 = value("tfr_primaryturns").toText();
  const QString coreFor100 = screen.form().combo(QStringLiteral("tfr_ComboCore"))->text();
  f.set("pfc_input_power", 36.0);
  ASSERT_TRUE(screen.calculate(true));
  ASSERT_DOUBLE_EQ(value("tfr_imag").toDouble(), 0.2);
  ASSERT_NE(value("tfr_primaryturns").toText(), turnsFor100);

  ValueField& power = *screen.form().field(QStringLiteral("tfr_totalballastpower"));
  ASSERT_TRUE(power.beginEdit());
  power.commitEdit(QStringLiteral("100"));
  EXPECT_DOUBLE_EQ(value("tfr_imag").toDouble(), 0.56);  // 0.1 x 100 / 18
  ASSERT_TRUE(screen.designTransformer()) << f.messenger.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(value("tfr_primaryturns").toText(), turnsFor100);
  EXPECT_EQ(screen.form().combo(QStringLiteral("tfr_ComboCore"))->text(), coreFor100);

  // Stored without the change event (as a restored design is), followed
  // when the design runs.
  power.setValue(Value(36.0), true);
  ASSERT_TRUE(screen.designTransformer());
  EXPECT_DOUBLE_EQ(value("tfr_imag").toDouble(), 0.2);

  // No input voltage: no current either, and the design names the field.
  ValueField& vin = *screen.form().field(QStringLiteral("tfr_inputvoltage"));
  vin.clear();
  f.messenger.rule(QStringLiteral(""), msg::No);
  EXPECT_FALSE(screen.designTransformer());
  EXPECT_TRUE(screen.form().field(QStringLiteral("tfr_imag"))->isItEmpty());
  vin.setValue(Value(20.0));
  EXPECT_DOUBLE_EQ(value("tfr_imag").toDouble(), 0.2);

  // The user's own current stays theirs.
  ValueField& imag = *screen.form().field(QStringLiteral("tfr_imag"));
  ASSERT_TRUE(imag.beginEdit());
  imag.commitEdit(QStringLiteral("0.3"));
  ASSERT_TRUE(power.beginEdit());
  power.commitEdit(QStringLiteral("50"));
  ASSERT_TRUE(screen.designTransformer());
  EXPECT_DOUBLE_EQ(value("tfr_imag").toDouble(), 0.3);
  // Load Inputs works it out again.
  screen.loadInputsClicked();
  EXPECT_DOUBLE_EQ(value("tfr_imag").toDouble(), 0.2);
}

TEST_F(TransformerScreenTest, StartUpLoadsTheDefaultsOnly) {
  EXPECT_EQ(f.loads[QStringLiteral("Transformer")], 1);
  EXPECT_DOUBLE_EQ(value("tfr_peakfluxdensity").toDouble(), 200);
  EXPECT_TRUE(screen.form().field(QStringLiteral("tfr_inputvoltage"))->isItEmpty());
}

TEST_F(TransformerScreenTest, AFailedDesignLeavesNoEarlierTransformerBehind) {
  ASSERT_TRUE(screen.calculate(true));
  ASSERT_FALSE(value("tfr_BOMValue").toText().isEmpty());
  values.transformerRatioFactor = 1;
  f.set("min_input_voltage", 0.0);
  EXPECT_FALSE(screen.calculate(true));
  EXPECT_TRUE(f.messenger.saw(QStringLiteral("Transformer Calculation error")));
  EXPECT_TRUE(value("tfr_BOMValue").toText().isEmpty());
  EXPECT_TRUE(screen.form().field(QStringLiteral("tfr_al"))->isItEmpty());
  EXPECT_FLOAT_EQ(values.transformerRatioFactor, 1);
  // Nor an earlier output choke for the bill's LOUT line.
  for (const char* name : {"tfr_loutBOMValue", "tfr_loutinductance", "tfr_loutturns", "tfr_loutcore"})
    EXPECT_TRUE(screen.form().field(QString::fromLatin1(name))->isItEmpty()) << name;
}

// A source that gives a negative power is refused by the field's name
// before any core is tried.
TEST_F(TransformerScreenTest, APowerThatIsNotPositiveIsNamed) {
  f.set("pfc_input_power", -36.0);
  EXPECT_FALSE(screen.calculate(true));
  ASSERT_FALSE(f.messenger.shown().empty());
  const QString& text = f.messenger.shown().back().text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("Transformer Calculation error¬¬"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral(" : must be greater than 0 (it is -36"))) << text.toStdString();
  EXPECT_TRUE(screen.form().field(QStringLiteral("tfr_al"))->isItEmpty());
}

TEST_F(TransformerScreenTest, LoadInputsClearsTheEarlierDesignsResults) {
  ASSERT_TRUE(screen.calculate(true));
  ASSERT_FALSE(screen.form().field(QStringLiteral("tfr_primaryturns"))->isItEmpty());
  f.set("min_input_voltage", 18.0);
  screen.loadInputsClicked();
  EXPECT_DOUBLE_EQ(value("tfr_inputvoltage").toDouble(), 18.0);
  for (const char* name : {"tfr_al", "tfr_primarycurrent", "tfr_primaryinductance", "tfr_primaryturns",
                           "tfr_primarydiameter", "tfr_secondaryturns", "tfr_secondarydiameter", "tfr_BOMValue"})
    EXPECT_TRUE(screen.form().field(QString::fromLatin1(name))->isItEmpty()) << name;
  // The design of the new inputs fills them again.
  EXPECT_TRUE(screen.designTransformer());
  EXPECT_FALSE(screen.form().field(QStringLiteral("tfr_primaryturns"))->isItEmpty());
}

TEST_F(TransformerScreenTest, NoTransformerToDesign) {
  f.set("allow_transformer", "no");
  EXPECT_TRUE(screen.calculate(true));
  EXPECT_EQ(f.loads[QStringLiteral("Transformer")], 1);
  EXPECT_FALSE(screen.designTransformer());
}

TEST_F(TransformerScreenTest, TheFixedCoreAloneIsTried) {
  ComboModel& box = *screen.form().combo(QStringLiteral("tfr_ComboCore"));
  box.setListIndex(0);  // the smallest former
  screen.form().check(QStringLiteral("tfr_fixcoresize"))->setValue(1);
  f.set("pfc_input_power", 36.0);
  EXPECT_FALSE(screen.calculate(false));
  EXPECT_TRUE(f.messenger.saw(QStringLiteral("Windings cannot fit this core size")));
  EXPECT_EQ(box.listIndex(), 0);
  EXPECT_EQ(screen.coreBoxColour(0), kCoreFixedColour);
}

// A reload of the core list after the user's cores changed keeps the
// inputs as typed (no defaults loaded over them) and the fixed core.
TEST_F(TransformerScreenTest, AReloadOfTheCoreListKeepsTheInputsAndTheFixedCore) {
  f.useCopyOfTheDatabase();
  ASSERT_TRUE(screen.calculate(true));
  ComboModel& box = *screen.form().combo(QStringLiteral("tfr_ComboCore"));
  box.setListIndex(2);
  const QString fixed = box.text();
  screen.form().check(QStringLiteral("tfr_fixcoresize"))->setValue(1);
  screen.form().field(QStringLiteral("tfr_peakfluxdensity"))->setValue(Value(0.25));
  const int loads = f.loads[QStringLiteral("Transformer")];
  for (int save = 1; save <= 2; ++save) {
    f.addUserCore(QString("User core %1").arg(save), 1.0 / save);
    screen.reloadCores();
    EXPECT_EQ(box.items().first(), QString("User core %1").arg(save));
    EXPECT_EQ(box.text(), fixed);
    EXPECT_TRUE(screen.form().check(QStringLiteral("tfr_fixcoresize"))->isChecked());
    EXPECT_DOUBLE_EQ(value("tfr_peakfluxdensity").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(value("tfr_inputvoltage").toDouble(), 20.0);
    EXPECT_TRUE(value("tfr_al").isEmpty());
  }
  EXPECT_EQ(f.loads[QStringLiteral("Transformer")], loads);
}

}  // namespace
}  // namespace orv::magnetics
