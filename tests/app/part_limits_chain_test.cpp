// A bus or a line that no part of the design's rows stands, inside the whole
// program: refused by the operating-point calculation and by the component
// calculation before the bill is made, naming the field, the highest value
// the parts stand and the part that sets it.
#include <gtest/gtest.h>

#include "components/calculator/component_calculator.h"
#include "core/db/database.h"
#include "qstring_print.h"
#include "running_app.h"

using namespace orv;

namespace {

struct Refused {
  const char* what;
  const char* input;
  const char* field;
  double typed, designed;  // the value typed, and one the parts stand
  const char* said;
};

}  // namespace

// 4000 V typed on the 120 V input's 400 V bus calculated, and Design Ballast
// handed over a bill of 650 V switches, 500 V bus capacitors and a 630 V DC
// block without a word; a 300 V line on the 265 V input a bill of 275 VAC
// line parts.
TEST(PartLimitsChain, ABusOrALineNoPartStandsIsRefusedBeforeAnythingIsDesigned) {
  const Refused cases[] = {
      {"a 4000 V bus for 400 V", "120VAC/400VDC", "running_dc_bus_voltage", 4000, 400,
       "Advanced Screen : Running DC Bus Voltage : 4000 V is above the highest bus the parts can stand, 500 V: "
       "RSUPPLY comes in 500V at most"},
      {"a 300 V line for 265 V", "90 to 265VAC/500VDC", "max_input_voltage", 300, 265,
       "Advanced Screen : Maximum Input Voltage : 300 V is above the highest line the parts can stand, 275 V: RV1 "
       "comes in 275VAC at most"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    test::RunningApp a({{"display_graph_op_after_calculate", "0"}});
    ASSERT_EQ(a.app->startup(), AppModel::StartupResult::Running);
    ASSERT_TRUE(a.app->catalogue().find(-1, KindInput, c.input, false));
    ValueField* f = a.field(c.field);
    const size_t records = a.screens().history().records().size();

    // The operating points: refused, and nothing stored in the history.
    f->setValue(Value(c.typed));
    a.messenger.clear();
    EXPECT_FALSE(a.screens().search().calculate(true));
    EXPECT_TRUE(a.messenger.texts().join(" | ").contains(c.said)) << a.messenger.texts().join(" | ").toStdString();
    EXPECT_EQ(a.screens().history().records().size(), records);
    // Designed at a value the parts stand, then the value typed again:
    // the component calculation makes no bill of it.
    f->setValue(Value(c.designed));
    a.messenger.clear();
    ASSERT_TRUE(a.screens().search().calculate(true)) << a.messenger.texts().join(" | ").toStdString();
    ASSERT_TRUE(a.screens().calculator().reset(true));
    ASSERT_TRUE(a.screens().calculator().calculateComponents(true, false)) << a.messenger.texts().join(" | ").toStdString();
    EXPECT_TRUE(a.messenger.shown().empty()) << a.messenger.texts().join(" | ").toStdString();
    f->setValue(Value(c.typed));
    a.messenger.clear();
    EXPECT_FALSE(a.screens().calculator().calculateComponents(true, false));
    EXPECT_TRUE(a.messenger.texts().join(" | ").contains(c.said)) << a.messenger.texts().join(" | ").toStdString();
    // What the parts stand is kept per design for as long as the rows are
    // unchanged: a row rated higher moves the limit to the next part.
    if (QLatin1String(c.field) == QLatin1String("running_dc_bus_voltage")) {
      ASSERT_GT(a.app->database().exec(SqlStatement(
                    "UPDATE \"BOM:QL4010\" SET \"Rating\" = '3W, 750V' WHERE \"RefDes\" = 'RSUPPLY' AND "
                    "\"Rating\" = '2W, 500V'")),
                0);
      a.messenger.clear();
      EXPECT_FALSE(a.screens().search().calculate(true));
      const QString said = a.messenger.texts().join(" | ");
      EXPECT_TRUE(said.contains("4000 V is above the highest bus the parts can stand")) << said.toStdString();
      EXPECT_FALSE(said.contains("RSUPPLY comes in")) << said.toStdString();
    }
    a.app->shutdown();
  }
}
