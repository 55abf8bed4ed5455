// The program's windows on the running program, built as the program builds
// them: "Check all calculations" started from the developer tools with the
// main window shown ends with every window showing what its model holds,
// whether it was shown through the run or opens after it; a window left
// showing an earlier design than the one selected says so in its title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <memory>

#include "app/app_screens.h"
#include "app_services.h"
#include "catalogue/browser_control.h"
#include "components/debug_utils.h"
#include "catalogue/offered_designs.h"
#include "components/progress_screen.h"
#include "frame/command_keys.h"
#include "gui/form_controls_view.h"
#include "core/wait_model.h"
#include "gui/control_bar_widget.h"
#include "gui/program_windows.h"
#include "gui/value_field_widget.h"

using namespace orv;

namespace {

// The program with the wait box's model and busy state, as the program has
// them.
struct WindowsRun : test::AppServices {
  BusyState busy;
  WaitModel wait{&clock, &messenger, &busy};
  std::unique_ptr<AppModel> app;
  std::unique_ptr<gui::ProgramWindows> windows;

  explicit WindowsRun(std::initializer_list<std::pair<const char*, const char*>> options = {}) {
    for (const auto& [k, v] : options) settings.setValue(k, v);
    AppConfig cfg = appConfig();
    cfg.wait = &wait;
    cfg.busy = &busy;
    app = std::make_unique<AppModel>(cfg);
  }
  ~WindowsRun() { windows.reset(); }
  bool start() {
    windows = std::make_unique<gui::ProgramWindows>(*app, paths.assetsDir());
    if (app->startup() != AppModel::StartupResult::Running) return false;
    app->splash().unload();
    app->screens().showStartScreen(false);
    return true;
  }
  AppScreens& screens() { return app->screens(); }
  // Chooses the items by name, as the item browser does.
  void select(const char* ic, const char* input, const char* lamp, const char* configuration) {
    catalogue::BrowserControl& c = app->catalogue();
    for (auto [kind, name] : {std::pair{KindTarget, ic}, std::pair{KindInput, input}, std::pair{KindLamp, lamp},
                              std::pair{KindConfiguration, configuration}})
      if (name) {
        ASSERT_TRUE(c.find(-1, kind, QString::fromLatin1(name), false)) << name;
      }
  }
  // The main window's Design Ballast, the progress window's finish run to
  // its end (it opens the views the options choose).
  void designBallast() {
    messenger.clear();
    screens().simple().mainButtonClick(SimpleScreen::kDesignBallastButton);
    components::ProgressScreen& p = screens().progress();
    for (int i = 0; i < 500 && p.isLoaded(); ++i) p.finishTick();
    QApplication::processEvents();
  }
};

bool saysOutOfDate(const QWidget& window) { return window.windowTitle().endsWith(QLatin1String(" (out of date)")); }

// What a bar shows against what its model holds.
void expectShowsItsModel(const gui::ControlBarWidget& bar, const char* window) {
  SCOPED_TRACE(window);
  const ControlBarModel& m = bar.model();
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(bar.selector(kind)->lineEdit()->text(), m.selector(kind).text);
    EXPECT_EQ(bar.selector(kind)->isEnabled(), m.selector(kind).enabled);
    EXPECT_EQ(bar.captionButton(kind)->isEnabled(), m.selector(kind).buttonEnabled);
    QLineEdit* text = bar.selector(kind)->lineEdit();
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width());
  }
  for (const ControlBarModel::Button& b : m.buttons()) {
    if (b.style == ControlBarModel::Separator) continue;
    SCOPED_TRACE(b.key.toStdString());
    QWidget* w = bar.buttonWidget(b.key);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->isVisible(), b.visible);
    if (b.visible) {
      EXPECT_EQ(w->isEnabled(), b.enabled);
    }
  }
}

}  // namespace

TEST(ProgramWindows, ACheckOfAllCalculationsEndsWithEveryWindowShowingItsModel) {
  WindowsRun a;
  ASSERT_TRUE(a.start());
  AppScreens& screens = a.app->screens();
  gui::ProgramWindows& w = *a.windows;
  a.app->options().configShow(false);
  a.app->options().debugClicked();
  ASSERT_TRUE(w.mainWindow().isVisible());
  ASSERT_TRUE(w.debugUtilsWindow().isVisible());
  const QString ic = w.mainWindow().controlBar()->selector(KindTarget)->lineEdit()->text();

  screens.simple().selfTestParts().onlyIc = QStringLiteral("QL4070");
  screens.debugUtils().testSelected(components::DebugUtils::CheckAllCalculations);
  a.messenger.clear();
  screens.debugUtils().startCheck();
  ASSERT_EQ(a.messenger.texts(), QStringList{"Finished test OK"});
  QApplication::processEvents();

  // The bar in sight shows the user's selection again, as soon as the run ends.
  EXPECT_EQ(w.mainWindow().controlBar()->selector(KindTarget)->lineEdit()->text(), ic);
  expectShowsItsModel(*w.mainWindow().controlBar(), "main");
  // The others, hidden through the run, when they show.
  struct Shown {
    FormModel& form;
    QWidget& window;
    gui::ControlBarWidget* bar;
    const char* name;
  };
  const Shown windows[] = {
      {screens.advanced().form(), w.advancedWindow(), w.advancedWindow().controlBar(), "advanced"},
      {screens.calculator().form(), w.calculatorWindow(), w.calculatorWindow().controlBar(), "calculator"},
      {screens.inductor().form(), w.inductorWindow(), w.inductorWindow().controlBar(), "inductor"},
      {screens.transformer().form(), w.transformerWindow(), w.transformerWindow().controlBar(), "transformer"},
  };
  for (const Shown& s : windows) {
    s.form.show();
    ASSERT_TRUE(s.window.isVisible()) << s.name;
    expectShowsItsModel(*s.bar, s.name);
    EXPECT_EQ(s.window.windowTitle(), s.form.caption()) << s.name;
  }
  EXPECT_EQ(w.mainWindow().windowTitle(), screens.simple().form().caption());
}

// What the value fields of a window show: the text of each box in sight
// (a hidden one catches up when it shows).
QStringList fieldsShown(const QWidget& window) {
  QStringList shown;
  for (const gui::ValueFieldWidget* f : window.findChildren<gui::ValueFieldWidget*>())
    shown << f->objectName() + (f->isVisibleTo(&window) ? QLatin1Char('=') + f->box()->text() : QString());
  return shown;
}

// The advanced screen in sight beside the developer tools keeps the user's
// design through "Check all calculations" (laying out and painting it for
// every design of the run took longer than the designs) and shows it as it
// was when the run has ended.
TEST(ProgramWindows, TheUsersAdvancedScreenKeepsTheUsersDesignThroughACheckOfAllCalculations) {
  WindowsRun a;
  ASSERT_TRUE(a.start());
  AppScreens& screens = a.app->screens();
  gui::ProgramWindows& w = *a.windows;
  a.select("QL4020", "24VDC", "T5 28W", "Single lamp/current-mode heating");
  a.designBallast();
  screens.simple().showAdvancedScreen();
  a.app->options().configShow(false);
  a.app->options().debugClicked();
  QApplication::processEvents();
  ASSERT_TRUE(w.advancedWindow().isVisible());
  const QStringList before = fieldsShown(w.advancedWindow());
  ASSERT_GT(before.size(), 20);

  SimpleScreen& simple = screens.simple();
  simple.selfTestParts().onlyIc = QStringLiteral("QL4020");
  int designs = 0, showingTheRun = 0;
  simple.selfTestParts().calculated = [&](const catalogue::OfferedDesign&) {
    ++designs;
    QApplication::processEvents();
    if (fieldsShown(w.advancedWindow()) != before) ++showingTheRun;
  };
  screens.debugUtils().testSelected(components::DebugUtils::CheckAllCalculations);
  a.messenger.clear();
  screens.debugUtils().startCheck();
  ASSERT_EQ(a.messenger.texts(), QStringList{"Finished test OK"});
  QApplication::processEvents();

  EXPECT_GT(designs, 10);
  EXPECT_EQ(showingTheRun, 0) << "of " << designs;
  EXPECT_TRUE(w.advancedWindow().isVisible());
  EXPECT_EQ(fieldsShown(w.advancedWindow()), before);
}

// After a halogen design, whose IC has no operating points to draw, the
// graph of the 24 V DC design before it stays open, saying it is out of
// date; the next design with operating points draws it anew.
TEST(EarlierDesignWindows, TheOperatingPointGraphOfTheDesignBeforeAHalogenOneSaysItIsOutOfDate) {
  WindowsRun a({{"display_graph_op_after_calculate", "1"}});
  ASSERT_TRUE(a.start());
  QWidget& graph = a.windows->operatingPointGraphWindow();
  a.select("QL4020", "24VDC", "T5 28W", "Single lamp/current-mode heating");
  a.designBallast();
  ASSERT_TRUE(graph.isVisible());
  EXPECT_EQ(graph.windowTitle(), "Operating Points Graph");

  a.select("QL4070", "230VAC halogen transformer", "Halogen 12V 20W", "Electronic Transformer");
  a.designBallast();
  ASSERT_TRUE(graph.isVisible());
  EXPECT_EQ(graph.windowTitle(), "Operating Points Graph (out of date)");

  a.select("QL4020", "24VDC", "T5 28W", "Single lamp/current-mode heating");
  a.designBallast();
  EXPECT_EQ(graph.windowTitle(), "Operating Points Graph");
}

// Stepping back to an earlier calculation leaves the bill of materials and
// the circuit diagram of the later design open, saying they are out of
// date, and so does every later selection until Design Ballast makes them
// again.
TEST(EarlierDesignWindows, TheBillAndTheDiagramSayTheyAreOutOfDateAfterBack) {
  WindowsRun a({{"display_graph_op_after_calculate", "0"}, {"display_bom", "1"}, {"display_schematic", "1"}});
  ASSERT_TRUE(a.start());
  QWidget& bom = a.windows->bomWindow();
  QWidget& diagram = a.windows->viewerWindow(AppScreens::SchematicViewer);
  a.designBallast();
  a.select(nullptr, nullptr, "T5 35W", nullptr);
  a.designBallast();
  ASSERT_TRUE(bom.isVisible());
  ASSERT_TRUE(diagram.isVisible());
  EXPECT_FALSE(saysOutOfDate(bom)) << bom.windowTitle().toStdString();
  EXPECT_FALSE(saysOutOfDate(diagram)) << diagram.windowTitle().toStdString();

  a.screens().advanced().controlBar().executeCommand(cmd::Previous);
  ASSERT_EQ(a.screens().simple().controlBar().getInfo(KindLamp), "T5 28W");
  EXPECT_TRUE(saysOutOfDate(bom)) << bom.windowTitle().toStdString();
  EXPECT_TRUE(saysOutOfDate(diagram)) << diagram.windowTitle().toStdString();

  a.designBallast();
  EXPECT_FALSE(saysOutOfDate(bom)) << bom.windowTitle().toStdString();
  EXPECT_FALSE(saysOutOfDate(diagram)) << diagram.windowTitle().toStdString();
}

// The inductor designer open on a design with a PFC stage: another line
// input makes its values an earlier design's, which its title says at once;
// Design Ballast on the line input without PFC designs the resonant choke
// and takes the earlier design's PFC tab away.
TEST(EarlierDesignWindows, TheInductorDesignersPfcTabFollowsTheSelectedDesign) {
  WindowsRun a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_TRUE(a.start());
  gui::InductorWindow& inductor = a.windows->inductorWindow();
  const auto pfcTabShown = [&] {
    auto* strip = qobject_cast<gui::TabStripWidget*>(inductor.controls()->widget("output_tabstrip"));
    return strip && strip->tabBar()->isTabVisible(magnetics::InductorScreen::Pfc);
  };
  FormModel& form = a.screens().inductor().form();
  a.designBallast();
  a.screens().advanced().commandButtonClick(AdvancedScreen::InductorButton);
  ASSERT_TRUE(inductor.isVisible());
  ASSERT_TRUE(pfcTabShown());
  ASSERT_FALSE(form.field("ind_al", magnetics::InductorScreen::Pfc)->isItEmpty());
  EXPECT_FALSE(saysOutOfDate(inductor));

  a.select(nullptr, "230VAC full-bridge rectifier", nullptr, nullptr);
  ASSERT_EQ(inductor.controlBar()->selector(KindInput)->lineEdit()->text(), "230VAC full-bridge rectifier");
  ASSERT_TRUE(inductor.isVisible());
  EXPECT_TRUE(saysOutOfDate(inductor)) << inductor.windowTitle().toStdString();

  a.designBallast();
  a.screens().advanced().commandButtonClick(AdvancedScreen::InductorButton);
  ASSERT_TRUE(inductor.isVisible());
  EXPECT_FALSE(saysOutOfDate(inductor)) << inductor.windowTitle().toStdString();
  EXPECT_FALSE(pfcTabShown());
  EXPECT_TRUE(form.field("ind_al", magnetics::InductorScreen::Pfc)->isItEmpty());
  EXPECT_FALSE(form.field("ind_al", magnetics::InductorScreen::Resonant)->isItEmpty());
}
