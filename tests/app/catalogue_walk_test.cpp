// One walk over the shipped catalogue, one IC's designs per test case. The
// self-test, as the developer tools start it, calculates each design through
// the whole Design Ballast chain and ends with "Finished test OK"; each design
// it calculated goes, still selected, through every whole-catalogue check:
//  - the component sizing: every variable valued, no part at zero or below,
//    T1 the transformer the designer wound, every choke under 0.3 T;
//  - the bench engineer's checks of design_checks.h, counted per check;
//  - with the core and gap free, the chokes and the DC input's transformer
//    wind on the shipped cores;
//  - the circuit diagram the schematic viewer opens shows exactly the
//    designators of the bill of materials;
//  - that diagram is the one the fragments compose, with the designators the
//    calculator assembles, and no drawing of the IC is left over;
//  - the operating-point search through the calls by name gives the same
//    bits as the chain's direct calls.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <cstring>
#include <map>
#include <numeric>

#include "catalogue/ic/ic_model.h"
#include "catalogue/offered_designs.h"
#include "components/bom_list.h"
#include "components/calculator/component_calculator.h"
#include "core/design_switch.h"
#include "core/services/standard_paths.h"
#include "core/vbnum.h"
#include "design_checks.h"
#include "display/validate_schematic.h"
#include "magnetics/core_table.h"
#include "magnetics/inductor_design.h"
#include "magnetics/transformer_design.h"
#include "offered_designs.h"
#include "offered_diagrams.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;
using namespace orv::catalogue;
using components::ComponentVariable;

namespace {

const QString kFragments = QStringLiteral(ORV_SOURCE_DIR "/tools/schematics/fragments");
const QString kDrawings = QStringLiteral(ORV_SOURCE_DIR "/data/graphics/schematic/ic");

// What the shipped catalogue offers of each IC.
struct IcPart {
  const char* ic;
  int designs;
  int transformerDesigns;  // with the DC input's push-pull transformer
  int chokes;              // resonant and PFC chokes its designs wind
  int drawings;            // circuit diagrams its designs show
};

constexpr IcPart kParts[] = {
    {"QL4010", 1017, 141, 1661, 51}, {"QL4020", 1017, 141, 1661, 51}, {"QL4030", 644, 0, 1288, 32},
    {"QL4040", 644, 0, 1288, 32},    {"QL4050", 1017, 141, 1661, 51}, {"QL4060", 1017, 141, 1661, 51},
    {"QL4070", 6, 0, 0, 2},          {"QL4080", 644, 0, 1288, 32},    {"QL4090", 785, 141, 1429, 39},
    {"QL4100", 1017, 141, 1661, 51},
};

constexpr int sum(int IcPart::*field) {
  int n = 0;
  for (const IcPart& p : kParts) n += p.*field;
  return n;
}
static_assert(sum(&IcPart::designs) == 7808);
// A failing part is named by its IC.
[[maybe_unused]] void PrintTo(const IcPart& p, std::ostream* os) { *os << p.ic; }
static_assert(sum(&IcPart::transformerDesigns) == 846);
static_assert(sum(&IcPart::drawings) == 392);

// ---------------------------------------------- the operating-point search

// What one search leaves behind.
struct SearchOutcome {
  bool ok = false;
  OperatingPointWork work;
  std::vector<PossibleResult> candidates;
  int evaluations = 0;
};

SearchOutcome outcomeOf(const OperatingPointSearch& search, bool ok) {
  return {ok, search.work(), search.possibleResults(), search.evaluationCount()};
}

template <typename T>
bool sameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool sameBits(const SearchOutcome& a, const SearchOutcome& b) {
  if (a.ok != b.ok || a.evaluations != b.evaluations || !sameBits(a.work, b.work) ||
      a.candidates.size() != b.candidates.size())
    return false;
  for (size_t i = 0; i < a.candidates.size(); ++i)
    if (!sameBits(a.candidates[i], b.candidates[i])) return false;
  return true;
}

// ------------------------------------------------------------- the walk

QStringList listTexts(const display::ValidateSchematic& w, int index) {
  QStringList out;
  for (const auto& i : w.list(index)) out << i.text;
  return out;
}

// Every check of one calculated design, the faults listed by kind.
struct WalkChecks {
  WalkChecks(test::RunningApp& app, const std::vector<magnetics::CoreRow>& coreTable) : a(app), cores(coreTable) {}

  test::RunningApp& a;
  const std::vector<magnetics::CoreRow>& cores;
  schematics::DiagramCollector diagrams;
  int designs = 0, transformerDesigns = 0, chokesWound = 0, transformersWound = 0;
  QStringList sizing, windings, schematic, drawings, searchByName;
  std::map<QString, int> designsFailing;  // by design check
  // The viewer's check is a function of the drawing and the bill's
  // designators in order: designs that share both share its outcome.
  std::map<QString, QString> schematicOutcomes;
  std::map<QString, std::optional<QStringList>> committed;  // by drawing, its designator texts

  void operator()(const OfferedDesign& d) {
    ++designs;
    const QString design = d.name();
    checkSizing(d, design);
    checkWindings(design);
    const SearchOutcome chain = outcomeOf(a.screens().search(), true);
    schematics::DiagramSpec spec = schematics::selectedDiagram(*a.app);
    checkSchematic(spec.name, design);
    // The calculator's variables are cleared from here on.
    spec.references = schematics::selectedDesignators(*a.app);
    checkDrawing(spec, design);
    diagrams.add(std::move(spec), d);
    checkSearchByName(chain, design);
  }

  void checkSizing(const OfferedDesign& d, const QString& design) {
    const bool transformer = a.field("allow_transformer")->rawValue().toTextOrEmpty() == "yes";
    if (transformer) ++transformerDesigns;
    QStringList faults;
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
      // the design's other faults.
      if (v.value.isEmpty()) {
        faults << name + " has no value";
        break;
      }
      if (!v.reference.isEmpty() && !v.value.isString() && v.value.toDouble() <= 0) faults << name + " <= 0";
      if (transformer && name == "T1" && v.value.toTextOrEmpty() != wound)
        faults << QString("T1 is %1, the designer wound %2").arg(v.value.toTextOrEmpty(), wound);
    }
    QSet<QString> failedChecks;
    for (const test::CheckFailure& f : test::checkDesign(test::readDesignFacts(a, design, d.ic.name, cores))) {
      faults << f.check + ": " + f.text;
      failedChecks.insert(f.check);
    }
    for (const QString& c : failedChecks) ++designsFailing[c];
    if (!faults.isEmpty()) sizing << design + ": " + faults.join("; ");
  }

  // With the core and gap free, the chokes (the PFC choke where the line
  // input has a PFC stage) find a core with the peak flux below 0.3 T, and
  // a DC input's push-pull transformer fits its former.
  void checkWindings(const QString& design) {
    using namespace magnetics;
    const auto value = [&](const char* name) { return a.field(name)->getValue(); };
    const auto on = [&](const char* name) { return isSwitchOn(value(name)); };
    const auto check = [&](const char* what, const QString& message, bool ok) {
      if (!ok || !message.isEmpty()) windings << design + ": " + what + ": " + message;
    };
    if (on("allow_inductor")) {
      InductorInputs lres;
      lres.inductanceMh = value("LValue");
      lres.peakCurrent = value("ignition_current");
      // 1.5 P / Vpk, as the designer works it out.
      lres.runningCurrent = Value(
          vb::csng(1.5 * value("running_lamp_power").toDouble() / vb::csng(value("running_lamp_voltage").toDouble())));
      const InductorResult r = designInductor(lres, cores);
      check("resonant choke", r.message, r.ok);
      ++chokesWound;
      if (on("line_input_pfc")) {
        InductorInputs lpfc;
        lpfc.inductanceMh = value("pfc_inductor");
        lpfc.peakCurrent = value("max_pfc_current");
        lpfc.runningCurrent = Value(vb::csng(value("max_pfc_current").toDouble() / 2 / vb::sqrt(2)));
        const InductorResult p = designInductor(lpfc, cores);
        check("PFC choke", p.message, p.ok);
        ++chokesWound;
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
      const TransformerResult r = designTransformer(t, cores);
      check("transformer", r.message, r.ok);
      ++transformersWound;
    }
  }

  // The bill against the circuit diagram the viewer opens, what they do not
  // share listed.
  void checkSchematic(const QString& drawing, const QString& design) {
    const QStringList bill = a.screens().componentCalculator().bomList().references();
    const QString key = drawing + QLatin1Char('|') + bill.join(QLatin1Char(','));
    auto known = schematicOutcomes.find(key);
    if (known == schematicOutcomes.end()) {
      display::ValidateSchematic& result = a.screens().validateSchematic();
      a.screens().viewer(AppScreens::SchematicViewer).setSchematicFilename({});
      a.messenger.clear();
      a.screens().displayPort().showSchematic();
      QString outcome;
      if (!a.messenger.shown().empty()) {
        outcome = a.messenger.texts().join(" | ");
      } else {
        result.check();
        if (!a.messenger.shown().empty())
          outcome = a.messenger.texts().join(" | ");
        else if (!result.list(0).empty() || !result.list(1).empty())
          outcome = "not in the drawing [" + listTexts(result, 0).join(", ") + "], not in the bill [" +
                    listTexts(result, 1).join(", ") + "]";
      }
      known = schematicOutcomes.emplace(key, outcome).first;
    }
    if (!known->second.isEmpty()) schematic << design + ": " + known->second;
  }

  // The committed drawing carries exactly the designators the calculator
  // assembles for the design.
  void checkDrawing(const schematics::DiagramSpec& spec, const QString& design) {
    const QString rel = spec.ic + QLatin1Char('/') + spec.name + QStringLiteral(".svg");
    auto [it, added] = committed.try_emplace(rel);
    if (added) {
      QFile f(QDir(kDrawings).filePath(rel));
      if (f.open(QIODevice::ReadOnly)) it->second = schematics::designatorTexts(f.readAll());
      else drawings << rel + ": not committed";
    }
    if (it->second)
      for (const QString& e : schematics::compareDesignators(*it->second, spec.references))
        drawings << rel + " (" + design + "): " + e;
  }

  // The same search through the calls by name: the same bits as the chain's.
  void checkSearchByName(const SearchOutcome& chain, const QString& design) {
    OperatingPointSearch& search = a.screens().search();
    search.hooks().callModel = [](int target, std::string_view name, std::span<const Value> args,
                                  const ic::ModelEnv& env) { return ic::callWithFallback(target, name, args, env); };
    a.messenger.clear();
    const bool ok = search.calculate(false);
    search.hooks().callModel = nullptr;
    if (!sameBits(chain, outcomeOf(search, ok)) || !a.messenger.shown().empty())
      searchByName << design + (a.messenger.shown().empty() ? QString() : ": " + a.messenger.texts().join(" | "));
  }
};

// The diagrams of one IC's designs are those the fragments compose, and
// every committed drawing of the IC is shown by one of its designs.
QStringList checkComposedDrawings(const QString& ic, const std::vector<schematics::DiagramSpec>& specs) {
  QStringList failures;
  QSet<QString> expected;
  for (const schematics::DiagramSpec& spec : specs) {
    const QString rel = spec.ic + QLatin1Char('/') + spec.name + QStringLiteral(".svg");
    expected.insert(rel);
    QFile f(QDir(kDrawings).filePath(rel));
    if (!f.open(QIODevice::ReadOnly)) continue;  // the walk reported it
    const schematics::Composed again = schematics::compose(kFragments, spec);
    failures << again.errors;
    if (again.svg != f.readAll()) failures << rel + ": differs from what the fragments compose";
  }
  for (const QString& file : QDir(QDir(kDrawings).filePath(ic)).entryList({"*.svg"}, QDir::Files))
    if (!expected.contains(ic + QLatin1Char('/') + file)) failures << ic + "/" + file + ": no design shows it";
  return failures;
}

QString firstOf(const QStringList& failures, int n = 30) {
  return QString("%1:\n%2").arg(failures.size()).arg(failures.mid(0, n).join("\n"));
}

class CatalogueWalk : public testing::TestWithParam<IcPart> {};

}  // namespace

TEST_P(CatalogueWalk, EveryDesignOfTheIcCalculatesAndPassesEveryCheck) {
  const IcPart& part = GetParam();
  test::RunningApp a({{"display_graph_op_after_calculate", "1"}, {"display_bom", "1"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  const auto cores = magnetics::readCoreTable(a.app->database());
  ASSERT_TRUE(cores);
  const QString ic = a.app->selection().currentItemText(KindTarget);
  const QString lamp = a.app->selection().currentItemText(KindLamp);
  bool viewsOpened = false;
  a.screens().progress().views().setupBom = [&] { viewsOpened = true; };
  WalkChecks checks(a, *cores);
  SelfTestParts& parts = a.screens().simple().selfTestParts();
  parts.onlyIc = QLatin1String(part.ic);
  parts.calculated = [&](const OfferedDesign& d) {
    SCOPED_TRACE(qPrintable(d.name()));
    checks(d);
  };
  a.messenger.clear();
  QFile::remove(place::traceFile(a.paths));
  QElapsedTimer clock;
  clock.start();
  const SelfTestResult r = a.screens().simple().testAllCalculations();
  const qint64 ms = clock.elapsed();

  // The self-test: every design calculated, the views off during the run,
  // the options and the selection as before.
  EXPECT_TRUE(r.ok) << (r.design + ": " + r.firstMessage + " " + r.missing.join(", ")).toStdString();
  EXPECT_EQ(r.designs, part.designs);
  ASSERT_EQ(a.messenger.shown().size(), 1u) << a.messenger.texts().join("\n").toStdString();
  EXPECT_EQ(a.messenger.shown()[0].text, "Finished test OK");
  EXPECT_FALSE(viewsOpened);
  EXPECT_EQ(a.app->options().value("display_bom"), 1);
  EXPECT_EQ(a.app->options().value("display_graph_op_after_calculate"), 1);
  EXPECT_EQ(a.app->selection().currentItemText(KindTarget), ic);
  EXPECT_EQ(a.app->selection().currentItemText(KindLamp), lamp);
  // The trace file holds a whole calculation's trace, as after any run.
  QFile trace(place::traceFile(a.paths));
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QString onFile = QString::fromUtf8(trace.readAll());
  EXPECT_TRUE(onFile.startsWith("Component calculation for IC ")) << onFile.left(80).toStdString();
  EXPECT_TRUE(onFile.endsWith("\r\n"));

  // Every design went through the checks.
  EXPECT_EQ(checks.designs, part.designs);
  EXPECT_EQ(checks.transformerDesigns, part.transformerDesigns);
  EXPECT_EQ(checks.transformersWound, part.transformerDesigns);
  EXPECT_EQ(checks.chokesWound, part.chokes);
  for (const QString& c : test::designCheckNames())
    std::printf("check \"%s\": %d designs fail\n", qPrintable(c), checks.designsFailing[c]);
  // The first failures tell what is wrong; all of them would drown it.
  EXPECT_TRUE(checks.sizing.isEmpty()) << firstOf(checks.sizing, 40).toStdString();
  if (const char* dump = std::getenv("ORV_DESIGN_CHECKS_DUMP")) {
    QFile f(QString::fromLocal8Bit(dump) + QLatin1Char('.') + QLatin1String(part.ic));
    if (f.open(QIODevice::WriteOnly)) f.write(checks.sizing.join("\n").toUtf8());
  }
  EXPECT_TRUE(checks.windings.isEmpty()) << firstOf(checks.windings).toStdString();
  EXPECT_TRUE(checks.schematic.isEmpty()) << firstOf(checks.schematic).toStdString();
  EXPECT_TRUE(checks.searchByName.isEmpty()) << "the calls by name answer otherwise on "
                                             << firstOf(checks.searchByName).toStdString();
  const std::vector<schematics::DiagramSpec> specs = checks.diagrams.diagrams();
  EXPECT_TRUE(checks.diagrams.errors().isEmpty()) << firstOf(checks.diagrams.errors()).toStdString();
  EXPECT_EQ(static_cast<int>(specs.size()), part.drawings);
  checks.drawings << checkComposedDrawings(QLatin1String(part.ic), specs);
  EXPECT_TRUE(checks.drawings.isEmpty()) << firstOf(checks.drawings).toStdString();
  std::printf("%s: %d designs (%d with a transformer, %d chokes wound, %zu drawings, %zu schematic checks) in %lld ms\n",
              part.ic, checks.designs, checks.transformerDesigns, checks.chokesWound, specs.size(),
              checks.schematicOutcomes.size(), static_cast<long long>(ms));
}

INSTANTIATE_TEST_SUITE_P(ShippedCatalogue, CatalogueWalk, testing::ValuesIn(kParts),
                         [](const testing::TestParamInfo<IcPart>& p) { return std::string(p.param.ic); });

// The parts above are the whole catalogue: each of its ICs once, and every
// IC folder of circuit diagrams belongs to one of them.
TEST(CatalogueWalk, ThePartsAreTheWholeCatalogue) {
  test::OfferedDesigns d;
  ASSERT_TRUE(d.opened);
  d.browser->setup(KindTarget);
  QStringList offered, parts;
  for (const ValidItem& ic : d.browser->validItems()) offered << ic.name;
  for (const IcPart& p : kParts) parts << QLatin1String(p.ic);
  offered.sort();
  EXPECT_EQ(offered, parts);
  for (const QString& folder : QDir(kDrawings).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    EXPECT_TRUE(parts.contains(folder)) << folder.toStdString() << ": drawings of an IC the catalogue does not offer";
}

// A walk limited to one IC hands over that IC's designs alone, and one
// limited to an IC the catalogue does not offer says so.
TEST(CatalogueWalk, AWalkOfOneIcSelectsOnlyItsDesigns) {
  test::OfferedDesigns d;
  ASSERT_TRUE(d.opened);
  QStringList ics;
  const OfferedDesignWalk walk = forEachOfferedDesign(
      *d.browser,
      [&](const OfferedDesign& design) {
        ics << design.ic.name + "/" + d.selection->currentItemText(KindTarget);
        return true;
      },
      {}, QStringLiteral("QL4070"));
  EXPECT_TRUE(walk.complete());
  EXPECT_EQ(walk.designs, 6);
  EXPECT_EQ(ics, QStringList(6, "QL4070/QL4070"));
  const OfferedDesignWalk none = forEachOfferedDesign(*d.browser, [](const OfferedDesign&) { return true; }, {},
                                                      QStringLiteral("QL9999"));
  EXPECT_EQ(none.designs, 0);
  EXPECT_EQ(none.notSelected, "QL9999");
}
