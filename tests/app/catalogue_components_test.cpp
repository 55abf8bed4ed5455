// Every design the shipped catalogue offers, through the whole Design
// Ballast chain the main window's button runs (operating points, the
// chokes and the DC input's transformer wound on the hidden designers, the
// component calculation of the IC's reference circuit): no message, no
// question, every variable valued, no zero or negative value, the
// transformer the designer wound, and the bench engineer's checks of
// design_checks.h, with how many designs fail each.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <map>

#include "components/calculator/component_calculator.h"
#include "design_checks.h"
#include "magnetics/core_table.h"
#include "offered_designs.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;
using namespace orv::catalogue;
using components::ComponentVariable;

TEST(CatalogueComponents, EveryOfferedDesignSizesItsReferenceCircuit) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  BrowserControl& browser = a.app->catalogue();
  QElapsedTimer clock;
  clock.start();
  int designs = 0, transformerDesigns = 0;
  SimpleScreen& simple = a.screens().simple();
  QStringList failures;
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  std::map<QString, int> designsFailing;
  // Each design through Design Ballast, its faults listed.
  const auto sizeDesign = [&](const catalogue::OfferedDesign& d) {
    const bool transformer = a.field("allow_transformer")->rawValue().toTextOrEmpty() == "yes";
    if (transformer) ++transformerDesigns;
    const QString design = d.name();
    QStringList faults;
    a.messenger.clear();
    const bool ok = simple.calculateSimple();
    if (!ok || simple.lastStop() != SimpleScreen::Step::Done || !a.messenger.shown().empty())
      faults << QString("stopped at step %1, said: ").arg(static_cast<int>(simple.lastStop())) +
                    a.messenger.texts().join(" | ").left(200);
    const QString wound = a.screens().transformer().form().field("tfr_BOMValue")->getValue().toTextOrEmpty();
    const bool tank = d.ic.name != "QL4070";
    if (transformer && wound.isEmpty()) faults << "no transformer wound";
    // Each choke the design has is wound below the 0.3 T flux limit.
    magnetics::InductorScreen& chokes = a.screens().inductor();
    const bool pfc = a.field("line_input_pfc")->rawValue().toTextOrEmpty() == "yes";
    for (int tab = 0; tab < (tank ? (pfc ? 2 : 1) : 0); ++tab) {
      const auto out = [&](const char* f) { return chokes.form().field(f, tab)->getValue().toDouble(); };
      if (out("ind_numberofturns") <= 0 || out("ind_peakfluxdensity") <= 0 || out("ind_peakfluxdensity") >= 300)
        faults << QString("choke %1 wound %2 turns at %3 mT")
                      .arg(tab)
                      .arg(out("ind_numberofturns"))
                      .arg(out("ind_peakfluxdensity"));
    }
    for (const ComponentVariable& v : a.screens().componentCalculator().store().variables()) {
      const QString name = v.variablename;
      // One unvalued variable says enough; returning here instead would drop
      // the design's faults, a stop of the chain among them.
      if (v.value.isEmpty()) {
        faults << name + " has no value";
        break;
      }
      if (!v.reference.isEmpty() && !v.value.isString() && v.value.toDouble() <= 0) faults << name + " <= 0";
      if (transformer && name == "T1" && v.value.toTextOrEmpty() != wound)
        faults << QString("T1 is %1, the designer wound %2").arg(v.value.toTextOrEmpty(), wound);
    }
    // The bench engineer's checks, counted per check.
    QSet<QString> failedChecks;
    for (const test::CheckFailure& f : test::checkDesign(test::readDesignFacts(a, design, d.ic.name, *cores))) {
      faults << f.check + ": " + f.text;
      failedChecks.insert(f.check);
    }
    for (const QString& c : failedChecks) ++designsFailing[c];
    if (!faults.isEmpty()) failures << design + ": " + faults.join("; ");
  };
  ASSERT_NO_FATAL_FAILURE(test::forEachOfferedDesign(browser, sizeDesign, &designs));
  EXPECT_EQ(designs, 7808);
  EXPECT_EQ(transformerDesigns, 846);
  for (const QString& c : test::designCheckNames())
    std::printf("check \"%s\": %d designs fail\n", qPrintable(c), designsFailing[c]);
  // The first failures tell what is wrong; all of them would drown it.
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << designs << ":\n"
                                  << failures.mid(0, 40).join("\n").toStdString();
  if (const char* dump = std::getenv("ORV_DESIGN_CHECKS_DUMP")) {
    QFile f(QString::fromLocal8Bit(dump));
    if (f.open(QIODevice::WriteOnly)) f.write(failures.join("\n").toUtf8());
  }
  std::printf("%d designs (%d with a transformer) in %lld ms\n", designs, transformerDesigns,
              static_cast<long long>(clock.elapsed()));
}
