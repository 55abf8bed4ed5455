// Worked designs of the catalogue as the whole chain sizes them, read as a
// bench engineer reads their bill of materials.
#include <gtest/gtest.h>

#include "components/bom_list.h"
#include "components/calculator/component_calculator.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;

namespace {

QString billValue(test::RunningApp& a, const QString& reference) {
  for (const components::BOMLine& l : a.screens().componentCalculator().bomList().lines())
    if (l.reference.split(QLatin1Char(',')).contains(reference)) return l.value;
  return QStringLiteral("(not in the bill)");
}

}  // namespace

// The 24 V input's soft-start capacitor is a 1 uF part, as its maker
// writes it; stored through "uF/F" in single precision it read "1000 nF".
TEST(BenchChain, TheSoftStartCapacitorReadsAsItsMakerWritesIt) {
  test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
  ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
  ASSERT_TRUE(a.selectDesign("QL4020", "24VDC", "TC-L 24W", "Dual lamp series/voltage-mode heating"));
  ASSERT_TRUE(a.screens().simple().calculateSimple()) << a.messenger.texts().join(" | ").toStdString();
  EXPECT_EQ(billValue(a, "CSS"), "1 uF");
}
