// The calculation history and project files inside the whole program: the
// shipped database, the real catalogue and the design screens.
#include <gtest/gtest.h>

#include "qstring_print.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "catalogue/browser_control.h"
#include "components/calculator_screen.h"
#include "core/forms/form_registry.h"
#include "core/item_kind.h"
#include "fake_ports.h"
#include "frame/command_keys.h"
#include "magnetics/transformer_screen.h"
#include "running_app.h"
#include "worked_design.h"
#include "graphs/graph_time_domain_screen.h"
#include "screens/project_format.h"

using namespace orv;

namespace {

struct App : test::RunningApp {
  QTemporaryDir work;
  App() : RunningApp({{"display_graph_op_after_calculate", "0"}}) {}
  QString lamp() { return screens().simple().controlBar().getInfo(KindLamp); }
  void chooseLamp(const char* name) { ASSERT_TRUE(app->catalogue().find(-1, KindLamp, name, false)); }
  // The operating points of the current design, as the advanced screen's
  // Calculate button runs them.
  void calculate() { ASSERT_TRUE(screens().search().calculate(false)); }
  // The program quit and started again, then the project loaded without a word.
  void reopen(const QString& path) {
    app->shutdown();
    restart();
    ASSERT_EQ(app->startup(), AppModel::StartupResult::Running);
    messenger.clear();
    ASSERT_TRUE(screens().projects().loadProjectFrom(path));
    EXPECT_TRUE(messenger.shown().empty()) << messenger.texts().join(" | ").toStdString();
  }
};

TEST(HistoryAndProjects, SteppingBackRestoresTheEarlierDesign) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  a.calculate();
  const double f28 = a.field("run_frequency")->rawValue().toDouble();
  a.chooseLamp("T5 35W");
  a.calculate();
  const double f35 = a.field("run_frequency")->rawValue().toDouble();
  ASSERT_NE(f28, f35);
  ASSERT_EQ(a.screens().history().records().size(), 2u);
  a.messenger.clear();

  ControlBarModel& bar = a.screens().advanced().controlBar();
  bar.executeCommand(cmd::Previous);
  EXPECT_EQ(a.lamp(), "T5 28W");
  EXPECT_DOUBLE_EQ(a.field("run_frequency")->rawValue().toDouble(), f28);
  EXPECT_EQ(a.screens().advanced().form().caption(), "Operating Points & Tank Components (Calculation 1)");
  bar.buttonMenuChosen(cmd::Next, 2);  // the Forward button's second entry
  EXPECT_EQ(a.lamp(), "T5 35W");
  EXPECT_DOUBLE_EQ(a.field("run_frequency")->rawValue().toDouble(), f35);
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  a.app->shutdown();
}

TEST(HistoryAndProjects, AProjectBringsBackItsSelectionsAndValues) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  a.chooseLamp("T5 35W");
  a.calculate();
  const double f = a.field("run_frequency")->rawValue().toDouble();
  const QString path = a.work.filePath("t5-35.orv");
  a.messenger.clear();
  ASSERT_TRUE(a.screens().projects().saveProjectTo(path));
  EXPECT_EQ(a.messenger.texts(), QStringList{"Project 't5-35.orv' Saved OK"});

  a.chooseLamp("T5 14W");
  a.calculate();
  ASSERT_NE(a.field("run_frequency")->rawValue().toDouble(), f);
  a.messenger.clear();
  ASSERT_TRUE(a.screens().projects().loadProjectFrom(path));
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_EQ(a.lamp(), "T5 35W");
  EXPECT_EQ(a.screens().advanced().controlBar().getInfo(KindLamp), "T5 35W");
  EXPECT_NEAR(a.field("run_frequency")->rawValue().toDouble(), f, 1e-6 * f);  // kept in single precision
  a.app->shutdown();
}

// A design and the windows a project of it records as open.
struct RecordedWindows {
  const char* ic;  // nullptr: the design the program starts with
  const char* input;
  const char* lamp;
  const char* configuration;
  std::vector<const char*> open;
};

// A project reopens the design and graph windows it recorded as open, each
// through the window-place service: wholly on the screen and at a place of
// its own; the windows it did not record open stay closed. A DC input's
// design has the transformer designer, so there every window of the
// format is recorded open.
TEST(HistoryAndProjects, AProjectReopensTheWindowsItRecordedEachAtAPlaceOfItsOwn) {
  const char* const every[] = {window::Simple,     window::Advanced,   window::Inductor,
                               window::Transformer, window::Calculator, window::GraphOperatingPoints,
                               window::GraphTimeDomain};
  const RecordedWindows cases[] = {
      {nullptr, nullptr, nullptr, nullptr,
       {window::Simple, window::Advanced, window::Inductor, window::Calculator, window::GraphOperatingPoints}},
      {"QL4060", "24VDC", "T5 28W", "Dual lamp series/current-mode heating", {std::begin(every), std::end(every)}},
  };
  for (const RecordedWindows& c : cases) {
    SCOPED_TRACE(c.ic ? c.input : "the first design");
    App a;
    const TwipsRect screen{0, 0, 24000, 15000};
    // Headless windows have no view to lay them out: each is given the size
    // a view would report, on a screen of 1600 x 1000 pixels.
    auto sized = [&] {
      a.app->positions().setAvailableArea([screen] { return std::optional<TwipsRect>(screen); });
      for (FormModel* f : a.app->forms().forms())
        QObject::connect(f, &FormModel::geometryRefreshRequested, f, [f] {
          TwipsRect g = f->geometry();
          g.width = 9000, g.height = 6000;
          f->setGeometry(g);
        });
    };
    sized();
    ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
    if (c.ic) {
      catalogue::BrowserControl& browser = a.app->catalogue();
      ASSERT_TRUE(browser.find(-1, KindTarget, c.ic, false) && browser.find(-1, KindInput, c.input, false) &&
                  browser.find(-1, KindLamp, c.lamp, false) && browser.find(-1, KindConfiguration, c.configuration, false));
    }
    a.designBallast();
    for (const char* w : c.open) {
      FormModel* f = a.app->forms().find(w);
      ASSERT_NE(f, nullptr) << w;
      if (!f->isVisible()) a.app->positions().showFormAtSavedPosition(*f, false);
    }
    const QString path = a.work.filePath("windows.orv");
    ASSERT_TRUE(a.screens().projects().saveProjectTo(path));
    a.app->shutdown();

    a.restart();
    sized();
    ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
    a.messenger.clear();
    ASSERT_TRUE(a.screens().projects().loadProjectFrom(path));
    EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
    std::vector<const FormModel*> open;
    for (const char* w : every) {
      SCOPED_TRACE(w);
      // The registry of the program as started anew.
      const FormModel* f = a.app->forms().find(w);
      ASSERT_NE(f, nullptr);
      const bool wanted = std::find_if(c.open.begin(), c.open.end(), [w](const char* r) {
                            return QLatin1String(r) == QLatin1String(w);
                          }) != c.open.end();
      EXPECT_EQ(f->isVisible(), wanted);
      if (!f->isVisible()) continue;
      const TwipsRect g = f->geometry();
      EXPECT_TRUE(g.left >= 0 && g.top >= 0 && g.left + g.width <= screen.width && g.top + g.height <= screen.height)
          << g.left << "," << g.top << " " << g.width << "x" << g.height;
      for (const FormModel* o : open)
        EXPECT_FALSE(o->geometry().left == g.left && o->geometry().top == g.top)
            << "at the place of " << o->name().toStdString();
      open.push_back(f);
    }
    a.app->shutdown();
  }
}

// A project file's records as the program reads them, and written back.
static bool readProject(const QString& path, project::ProjectData* out) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  auto decoded = project::decodeProject(file.readAll());
  if (!std::holds_alternative<project::ProjectData>(decoded)) return false;
  *out = std::get<project::ProjectData>(std::move(decoded));
  return true;
}
static bool writeProject(const QString& path, const project::ProjectData& d) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(project::encodeProject(d).bytes) > 0;
}

// A project saved while the transformer's flux field held tesla (0.2 under
// its "mT" label) loads as 200 mT and winds the transformer it meant.
TEST(HistoryAndProjects, AProjectWithTheFluxFieldInTeslaWindsTheSameTransformer) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(a.app->catalogue().find(-1, KindInput, "24VDC", false));
  ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
  FormModel& t = a.screens().transformer().form();
  const auto text = [&](const char* name) { return t.field(QString::fromLatin1(name))->getValue().toTextOrEmpty(); };
  const QString wound = text("tfr_BOMValue");
  ASSERT_FALSE(wound.isEmpty());
  const QString path = a.work.filePath("24v.orv");
  ASSERT_TRUE(a.screens().projects().saveProjectTo(path));

  project::ProjectData old;
  ASSERT_TRUE(readProject(path, &old));
  int rewritten = 0;
  for (project::FieldRecord& r : old.fields)
    if (r.name == "tfr_peakfluxdensity") {
      EXPECT_EQ(r.value.trimmed(), "200");
      r.value = QStringLiteral("0.2");
      ++rewritten;
    }
  ASSERT_EQ(rewritten, 1);
  ASSERT_TRUE(writeProject(path, old));

  t.field(QStringLiteral("tfr_peakfluxdensity"))->setValue(Value(300.0));
  a.messenger.clear();
  ASSERT_TRUE(a.screens().projects().loadProjectFrom(path));
  EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_DOUBLE_EQ(t.field(QStringLiteral("tfr_peakfluxdensity"))->getValue().toDouble(), 200);
  ASSERT_TRUE(a.screens().transformer().designTransformer()) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_EQ(text("tfr_BOMValue"), wound);
  a.app->shutdown();
}

// The transformer designer's output choke is saved and restored with the
// project as its other fields are, and a project saved before the designer
// had it (no such records) still loads without a word and winds the same
// choke when the design is calculated again.
TEST(HistoryAndProjects, AProjectKeepsTheOutputChokeAndAnOlderOneLoadsWithoutIt) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(a.app->catalogue().find(-1, KindInput, "24VDC", false));
  ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
  const auto choke = [&] {
    QStringList values;
    for (const ValueField* f : a.screens().transformer().form().fields())
      if (f->name().startsWith(QLatin1String("tfr_lout"))) values << f->name() + "=" + f->rawValue().toTextOrEmpty();
    return values;
  };
  const QStringList wound = choke();
  ASSERT_EQ(wound.size(), 11);
  for (const QString& v : wound) EXPECT_FALSE(v.endsWith(QLatin1Char('='))) << v.toStdString();
  const QString path = a.work.filePath("24v.orv");
  ASSERT_TRUE(a.screens().projects().saveProjectTo(path));
  a.reopen(path);
  EXPECT_EQ(choke(), wound);

  // The same project without the choke's records, as an older program wrote it.
  project::ProjectData old;
  ASSERT_TRUE(readProject(path, &old));
  const auto before = old.fields.size();
  std::erase_if(old.fields, [](const project::FieldRecord& r) { return r.name.startsWith("tfr_lout"); });
  ASSERT_EQ(before - old.fields.size(), 11u);
  const QString older = a.work.filePath("older.orv");
  ASSERT_TRUE(writeProject(older, old));
  a.reopen(older);
  FormModel& t = a.screens().transformer().form();
  EXPECT_FALSE(t.field(QStringLiteral("tfr_BOMValue"))->isItEmpty());
  ASSERT_TRUE(a.screens().transformer().designTransformer()) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_EQ(choke(), wound);
  a.app->shutdown();
}

// A project saved by an older version (without the records `newer`
// takes out) of the T5 21W design on `input` (the default's when null),
// loaded over its T5 54W HO design, then its bill calculated on the
// component calculator alone: the bill's `reference` is the project's own,
// as the 21 W design's bill named it.
namespace {
void expectAnOlderProjectsBillNamesItsOwn(const char* input, const char* reference,
                                          const std::function<bool(const QString&)>& newer) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  if (input) {
    ASSERT_TRUE(a.app->catalogue().find(-1, KindInput, QLatin1String(input), false));
  }
  a.chooseLamp("T5 21W");
  ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
  const components::BOMLine* line = test::billLine(a, QLatin1String(reference));
  ASSERT_NE(line, nullptr);
  const QString own = line->value + " | " + line->rating;
  const QString path = a.work.filePath("21w.orv");
  ASSERT_TRUE(a.screens().projects().saveProjectTo(path));
  project::ProjectData old;
  ASSERT_TRUE(readProject(path, &old));
  const auto before = old.fields.size();
  std::erase_if(old.fields, [&](const project::FieldRecord& r) { return newer(r.name); });
  ASSERT_LT(old.fields.size(), before);
  ASSERT_TRUE(writeProject(path, old));

  a.chooseLamp("T5 54W HO");
  ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
  line = test::billLine(a, QLatin1String(reference));
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->value + " | " + line->rating, own);
  a.messenger.clear();
  ASSERT_TRUE(a.screens().projects().loadProjectFrom(path));
  ASSERT_TRUE(a.screens().calculator().calculateComponents(true, false)) << a.messenger.texts().join(" | ").toStdString();
  line = test::billLine(a, QLatin1String(reference));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->value + " | " + line->rating, own);
  a.app->shutdown();
}
}  // namespace

// The 24 V converter's output choke, the project without its records: LOUT
// is wound from the transformer the project restored (T5 21W's 73.7 mH read
// "E 32/16/9 563T 0.2mm gap 1.7mm", the T5 54W HO choke's winding left in
// the designer, where its own is 555 turns with a 0.4 mm gap).
TEST(HistoryAndProjects, AnOlderProjectsBillWindsItsOwnOutputChoke) {
  expectAnOlderProjectsBillNamesItsOwn("24VDC", "LOUT",
                                       [](const QString& name) { return name.startsWith("tfr_lout"); });
}

// The PFC choke, the project without its strands, auxiliary winding and
// winding text: LPFC is wound again from the inductance the project
// restored, not named with the other design's winding beside its own
// inductance.
TEST(HistoryAndProjects, AnOlderProjectsBillWindsItsOwnPfcChoke) {
  const QStringList newer{"ind_pfcstrands", "ind_auxturns", "ind_auxdiameter", "ind_pfcwinding"};
  expectAnOlderProjectsBillNamesItsOwn(nullptr, "LPFC", [&](const QString& name) { return newer.contains(name); });
}

// The running program with fake designers and graphs in its ports; `calls`
// lists what reached them.
class ProjectPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    designers.onLoadInductor = [&] { calls << "load inductor"; };
    designers.onLoadTransformer = [&] { calls << "load transformer"; };
    designers.onHideInductor = [&] { calls << "hide inductor"; };
    designers.onHideTransformer = [&] { calls << "hide transformer"; };
    graphs.onLoadOperatingPointGraph = [&] { calls << "load op graph"; };
    graphs.onLoadTimeDomainGraph = [&] { calls << "load time graph"; };
    ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
    running = true;
    a.screens().setDesignerPort(&designers);
    a.screens().setGraphPort(&graphs);
  }
  void TearDown() override {
    if (running) a.app->shutdown();
  }

  QStringList calls;
  test::FakeDesigners designers;
  test::FakeGraphs graphs;  // both outlive the application that calls them
  App a;
  bool running = false;
};

// A project reaches every window of its format through the ports.
TEST_F(ProjectPorts, SavingAProjectReachesEveryWindowThroughItsPort) {
  ASSERT_TRUE(a.screens().projects().saveProjectTo(a.work.filePath("all.orv")));
  EXPECT_EQ(calls, (QStringList{"load inductor", "load transformer", "load op graph", "load time graph"}));
}

// An item selection that switches a designer off hides it through its port.
TEST_F(ProjectPorts, ASelectionThatSwitchesADesignerOffHidesItThroughItsPort) {
  calls.clear();
  a.chooseLamp("T5 35W");
  const bool inductor = a.field("allow_inductor")->getValue().toTextOrEmpty().toLower() == "yes";
  const bool transformer = a.field("allow_transformer")->getValue().toTextOrEmpty().toLower() == "yes";
  QStringList hides;
  if (!inductor) hides << "hide inductor";
  if (!transformer) hides << "hide transformer";
  EXPECT_EQ(calls, hides);
}


// What a project brings back of the component calculator and the start-up
// graph when it reopens them.
struct ReopenedDesign {
  const char* what;
  bool designBallast;  // else only the operating points, on the advanced screen
  bool timeGraphOpen;
};

// The calculator's fields as it shows them: label, value and unit.
QStringList calculatorShows(App& a) {
  QStringList shown;
  FormModel& c = a.screens().calculator().form();
  for (ValueField* f : c.fields()) {
    if (!f->isVisible() || !c.control(f->container())->isVisible()) continue;
    shown << f->label().trimmed() + " = " + f->getValue().toTextOrEmpty() + " " + f->baseUnits();
  }
  return shown;
}

// A project reopens the calculator with the project's design: inputs, and
// outputs with their units (a project file keeps "21.5" of "21.5 KOhm"); a
// calculator that was saved before its inputs were ever loaded with the
// design (they were stored as 0, and its Calculate said "Component 'CPH'
// has the value '0'") takes them from the design; its Calculate works on
// it, and a reopened start-up graph shows the project's start-up again
// instead of an empty graph.
TEST(HistoryAndProjects, AReopenedCalculatorAndStartupGraphShowTheProjectsDesign) {
  const ReopenedDesign cases[] = {
      {"designed down to its bill, the calculator open", true, false},
      {"operating points only, the calculator opened before it was ever loaded", false, false},
      {"designed down to its bill, the calculator and the start-up graph open", true, true},
  };
  for (const ReopenedDesign& c : cases) {
    SCOPED_TRACE(c.what);
    App a;
    ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
    a.chooseLamp("T5 80W HO");
    if (c.designBallast)
      a.designBallast();
    else
      a.calculate();
    CalculatorScreen& calc = a.screens().calculator();
    a.app->positions().showFormAtSavedPosition(calc.form(), false);
    if (c.timeGraphOpen) calc.buttonClick(CalculatorScreen::TimeDomainButton);
    const QString path = a.work.filePath("80w.orv");
    ASSERT_TRUE(a.screens().projects().saveProjectTo(path));
    // What the calculator shows of this design once it is loaded and calculated.
    ASSERT_TRUE(calc.reset(true));
    ASSERT_TRUE(calc.calculateComponents(false, false)) << a.messenger.texts().join(" | ").toStdString();
    const QStringList designed = calculatorShows(a);
    a.reopen(path);
    CalculatorScreen& again = a.screens().calculator();
    EXPECT_TRUE(again.form().isVisible());
    EXPECT_EQ(calculatorShows(a), designed);
    EXPECT_EQ(a.screens().timeDomainGraph().form().isVisible(), c.timeGraphOpen);
    if (c.timeGraphOpen) {
      EXPECT_GT(a.screens().timeDomainGraph().duration(), 10000);
    }
    EXPECT_TRUE(again.calculateComponents(false, false)) << a.messenger.texts().join(" | ").toStdString();
    EXPECT_EQ(calculatorShows(a), designed);
    a.app->shutdown();
  }
}

// A project saved before the operating points were ever calculated has no
// design for the calculator to show: it is not reopened.
TEST(HistoryAndProjects, ACalculatorWithoutADesignIsNotReopened) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  a.app->positions().showFormAtSavedPosition(a.screens().calculator().form(), false);
  const QString path = a.work.filePath("nothing-yet.orv");
  ASSERT_TRUE(a.screens().projects().saveProjectTo(path));
  a.reopen(path);
  EXPECT_FALSE(a.screens().calculator().form().isVisible());
  // Nor is there a calculation to record.
  EXPECT_TRUE(a.screens().history().records().empty());
  EXPECT_EQ(a.screens().advanced().form().caption(), "Operating Points & Tank Components");
  a.app->shutdown();
}

// A loaded project's design is in the calculation history as the design
// shown: after a new start the history list was empty, and loaded after
// other calculations the caption still named the calculation shown before.
TEST(HistoryAndProjects, ALoadedDesignIsTheHistorysCurrentCalculation) {
  App a;
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  a.chooseLamp("T5 80W HO");
  a.calculate();
  const double f80 = a.field("run_frequency")->rawValue().toDouble();
  const QString path = a.work.filePath("80w.orv");
  ASSERT_TRUE(a.screens().projects().saveProjectTo(path));

  a.reopen(path);
  CalculationHistory& history = a.screens().history();
  ASSERT_EQ(history.records().size(), 1u);
  EXPECT_TRUE(history.records()[0].description.contains("T5 80W HO")) << history.records()[0].description.toStdString();
  EXPECT_EQ(a.screens().advanced().form().caption(), "Operating Points & Tank Components (Calculation 1)");

  // Loaded after another calculation: the newest record, reached again by Forward.
  a.chooseLamp("T5 35W");
  a.calculate();
  ASSERT_TRUE(a.screens().projects().loadProjectFrom(path));
  ASSERT_EQ(history.records().size(), 3u);
  EXPECT_EQ(history.currentCalculation(), 2);
  EXPECT_EQ(a.screens().advanced().form().caption(), "Operating Points & Tank Components (Calculation 3)");
  ControlBarModel& bar = a.screens().advanced().controlBar();
  bar.executeCommand(cmd::Previous);
  EXPECT_EQ(a.lamp(), "T5 35W");
  bar.executeCommand(cmd::Next);
  EXPECT_EQ(a.lamp(), "T5 80W HO");
  EXPECT_DOUBLE_EQ(a.field("run_frequency")->rawValue().toDouble(), f80);
  a.app->shutdown();
}

}  // namespace
