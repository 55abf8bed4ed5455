// Curves from lookup tables: at, between and beyond the points, and the
// failures that must not turn into a value.
#include <gtest/gtest.h>

#include "components/calc_trace.h"
#include "components/interpolation.h"
#include "core/db/database.h"
#include "core/vbnum.h"
#include "fixture_db.h"
#include "scripted_messenger.h"

using namespace orv;
using namespace orv::components;

TEST(Interpolation, PointsSegmentsAndEnds) {
  const CurvePoints pts = {{1, 10}, {2, 20}, {4, 30}};
  struct Case { double x; float expected; const char* warning; } cases[] = {
      {2, 20, nullptr},  {1.5, 15, nullptr}, {3, 25, nullptr}, {3.9, 29.5f, nullptr},  {1, 10, nullptr},
      {4, 30, nullptr},  {0, 0, "INTERPOLATION WARNING : Lookup index value (0) is below initial table index (1)"},
      {6, 40, "INTERPOLATION WARNING : Lookup index value (6) is above initial table index (4)"},
  };
  for (const auto& c : cases) {
    TraceState state;
    Trace trace(nullptr, &state);
    EXPECT_FLOAT_EQ(interpolatePoints(pts, c.x, &trace), c.expected) << c.x;
    if (c.warning) {
      ASSERT_EQ(trace.lines().size(), 1) << c.x;
      EXPECT_EQ(trace.lines()[0], c.warning);
    } else {
      EXPECT_TRUE(trace.lines().isEmpty()) << c.x;
    }
  }
  // Monotone table, monotone curve.
  float previous = -1e9f;
  for (double x = -1; x < 7; x += 0.05) {
    const float y = interpolatePoints(pts, x, nullptr);
    EXPECT_GE(y, previous) << x;
    previous = y;
  }
}

TEST(Interpolation, EqualIndexValuesAreAFailure) {
  EXPECT_THROW(interpolatePoints({{1, 10}, {1, 20}}, 2, nullptr), VbError);
}

TEST(Interpolation, TablesFromTheDatabase) {
  test::FixtureDb fixture(R"(
    CREATE TABLE "Lookup:Test:Curve" ("Index" REAL, "value" REAL);
    INSERT INTO "Lookup:Test:Curve" VALUES (4, 30), (1, 10), (2, 20);
    CREATE TABLE "Lookup:Test:One" ("Index" REAL, "value" REAL);
    INSERT INTO "Lookup:Test:One" VALUES (1, 10);
    CREATE TABLE "Lookup:Test:None" ("Index" REAL, "value" REAL);
  )");
  Database db;
  ASSERT_TRUE(db.open(fixture.path()));
  test::ScriptedMessenger messenger;
  EXPECT_FLOAT_EQ(*interpolate(db, &messenger, "Test", "Curve", 3, nullptr), 25);  // stored order is not read order
  EXPECT_FLOAT_EQ(*lookupScaled(db, &messenger, "Test", "Curve", 2, 4, 2, nullptr), 10);
  EXPECT_TRUE(messenger.shown().empty());
  EXPECT_THROW(lookupScaled(db, &messenger, "Test", "Curve", 2, 0, 2, nullptr), VbError);

  struct Case { const char* name; const char* message; } cases[] = {
      {"One", "Not enough interpolation values in table ... minimum of 2 required: Lookup:Test:One"},
      {"None", "Could not read interpolation data from table : Lookup:Test:None"},
      {"Missing", "Could not read interpolation data from table : Lookup:Test:Missing"},
      {"x\" WHERE 1", "Could not read interpolation data from table : Lookup:Test:x\" WHERE 1"},
  };
  for (const auto& c : cases) {
    messenger.clear();
    EXPECT_FALSE(interpolate(db, &messenger, "Test", c.name, 1, nullptr).has_value()) << c.name;
    ASSERT_EQ(messenger.shown().size(), 1u) << c.name;
    EXPECT_EQ(messenger.shown()[0].text, c.message);
  }
}
