// The bill-of-materials window inside the whole program: a finished full
// calculation fills and shows it with the design's parts, and its
// modifier-key export reaches the schematic cross-check of the picture
// viewers through their port.
#include <gtest/gtest.h>

#include "components/bom_list.h"
#include "components/component_calculator.h"
#include "components/progress_window.h"
#include "fake_ports.h"
#include "frame/command_keys.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;

namespace {

struct App : test::RunningApp {
  using RunningApp::RunningApp;
  components::BomScreen& bom() { return screens().billOfMaterials(); }
  // The progress window's finish animation runs to its end.
  void finishProgress() {
    components::ProgressWindow& p = screens().progressWindow();
    for (int i = 0; i < 500 && p.isLoaded(); ++i) p.finishTick();
  }
};

}  // namespace

TEST(BomChain, DesignBallastShowsTheDesignsBillOfMaterials) {
  App a({{"display_graph_op_after_calculate", "0"}, {"display_bom", "1"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  test::FakeDisplay display;
  int checks = 0;
  display.onCheckBomAgainstSchematic = [&] { ++checks; };
  a.screens().setDisplayPort(&display);
  a.messenger.clear();

  a.screens().simple().mainButtonClick(4);
  a.finishProgress();
  ASSERT_TRUE(a.bom().form().isVisible()) << a.messenger.texts().join(" | ").toStdString();
  const components::BomTableModel& grid = a.bom().grid();
  const components::BomList& list = a.screens().componentCalculator().bomList();
  EXPECT_EQ(grid.dataRows(), static_cast<int>(list.lines().size()));
  long long items = 0;
  for (const auto& line : list.lines()) items += line.qty;
  EXPECT_EQ(a.bom().form().caption(), QStringLiteral("QL4010 Bill Of Materials (%1 items)").arg(items));
  EXPECT_GT(items, 10);
  EXPECT_EQ(checks, 0);

  // Shift on the export runs the viewers' check; a shown result window is
  // checked again when the next calculation refills the list.
  a.bom().controlBar().executeCommand(cmd::ExportBom, {}, ControlBarModel::Shift);
  EXPECT_EQ(checks, 1);
  display.onBomCheckShown = [] { return true; };
  a.screens().simple().mainButtonClick(4);
  a.finishProgress();
  EXPECT_EQ(checks, 2);

  // Without the viewers the check says it is not there.
  a.screens().setDisplayPort(nullptr);
  a.messenger.clear();
  a.bom().controlBar().executeCommand(cmd::ExportBom, {}, ControlBarModel::Shift);
  EXPECT_EQ(checks, 2);
  EXPECT_TRUE(a.messenger.saw("The schematic cross-check is not yet available"));
  a.app->shutdown();
}
