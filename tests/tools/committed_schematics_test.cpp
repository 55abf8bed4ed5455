// Design Ballast on the default design opens its circuit diagram, whose
// designators are those of the calculated bill of materials. (That every
// offered design's drawing is the one the fragments compose is checked on
// the catalogue walk, tests/app/catalogue_walk_test.cpp.)
#include <gtest/gtest.h>

#include "app/app_screens.h"
#include "components/calculator/component_calculator.h"
#include "components/progress_screen.h"
#include "components/schematic_check.h"
#include "display/image_display.h"
#include "qstring_print.h"
#include "running_app.h"
#include "screens/simple_screen.h"

using namespace orv;

TEST(CommittedSchematics, DesignBallastOnTheDefaultDesignOpensItsDiagram) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}, {"display_schematic", "1"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  a.messenger.clear();
  ASSERT_TRUE(a.screens().simple().calculateSimple());
  a.screens().progress().splashTerminate();
  for (const QString& t : a.messenger.texts()) EXPECT_FALSE(t.contains("could not be found")) << t.toStdString();
  const display::ImageDisplay& viewer = a.screens().viewer(AppScreens::SchematicViewer);
  EXPECT_TRUE(viewer.schematicFilename().endsWith("/schematic/ic/QL4010/QL4010-UNIV500-SLCM.svg"))
      << viewer.schematicFilename().toStdString();
  ASSERT_EQ(viewer.layers().size(), 1u);
  // The references the drawings were composed from are those the full
  // calculation puts in the bill of materials.
  const QStringList bom = a.screens().componentCalculator().bomList().references();
  ASSERT_FALSE(bom.isEmpty());
  const components::CrossCheck check = components::crossCheckFile(bom, viewer.schematicFilename());
  EXPECT_EQ(check.status, components::CrossCheck::Ok) << check.message.toStdString();
  EXPECT_TRUE(check.notInDrawing.empty() && check.notInBom.empty())
      << check.notInDrawing.size() << " missing, " << check.notInBom.size() << " extra";
}
