// Every design the shipped catalogue offers can be wound on the shipped
// cores: with the core and gap free the resonant choke (and the PFC choke
// where the line input has a PFC stage) finds a core with the peak flux
// below 0.3 T, and every DC input's push-pull transformer fits its former.
#include <gtest/gtest.h>

#include "core/design_switch.h"
#include "core/vbnum.h"
#include "magnetics/inductor_design.h"
#include "magnetics/transformer_design.h"
#include "offered_designs.h"

using namespace orv;
using namespace orv::magnetics;

TEST(DesignerCoverage, EveryOfferedDesignWindsOnTheShippedCores) {
  test::OfferedDesigns d;
  ASSERT_TRUE(d.opened);
  const auto cores = readCoreTable(d.db);
  ASSERT_TRUE(cores.has_value());
  const auto value = [&](const char* name) { return d.advanced->field(QString::fromLatin1(name))->getValue(); };
  const auto on = [&](const char* name) { return isSwitchOn(value(name)); };
  int chokes = 0, transformers = 0;
  QStringList failures;
  d.forEach([&](const QString& design) {
    if (!d.search->calculate(false)) return;  // the operating-point check reports these
    const auto check = [&](const char* what, const QString& message, bool ok) {
      if (!ok || !message.isEmpty()) failures << design + ": " + what + ": " + message;
    };
    if (on("allow_inductor")) {
      InductorInputs lres;
      lres.inductanceMh = value("LValue");
      lres.peakCurrent = value("ignition_current");
      // 1.5 P / Vpk, as the designer works it out.
      lres.runningCurrent = Value(
          vb::csng(1.5 * value("running_lamp_power").toDouble() / vb::csng(value("running_lamp_voltage").toDouble())));
      const InductorResult r = designInductor(lres, *cores);
      check("resonant choke", r.message, r.ok);
      ++chokes;
      if (on("line_input_pfc")) {
        InductorInputs lpfc;
        lpfc.inductanceMh = value("pfc_inductor");
        lpfc.peakCurrent = value("max_pfc_current");
        lpfc.runningCurrent = Value(vb::csng(value("max_pfc_current").toDouble() / 2 / vb::sqrt(2)));
        const InductorResult p = designInductor(lpfc, *cores);
        check("PFC choke", p.message, p.ok);
        ++chokes;
      }
    }
    if (on("allow_transformer")) {
      TransformerInputs t;
      t.inputVoltage = vb::csng(value("min_input_voltage").toDouble());
      t.maxInputVoltage = vb::csng(value("max_input_voltage").toDouble());
      t.power = vb::csng(value("pfc_input_power").toDouble());
      t.outputVoltage = vb::csng(value("running_dc_bus_voltage").toDouble());
      t.magnetisingCurrent = magnetisingCurrent(t.power, t.inputVoltage);
      t.peakFluxMt = Value(200.0);  // the load set's default
      // The load set's frequency: the run point's, the dimming ICs' MAX % point's (kHz).
      const bool dimming = design.startsWith("QL4050") || design.startsWith("QL4090") || design.startsWith("QL4100");
      t.frequencyKHz = vb::csng(value(dimming ? "max_frequency" : "run_frequency").toDouble() / 1000);
      const TransformerResult r = designTransformer(t, *cores);
      check("transformer", r.message, r.ok);
      ++transformers;
    }
  });
  EXPECT_GT(chokes, 500);
  EXPECT_GT(transformers, 10);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n" << failures.join("\n").left(6000).toStdString();
}
