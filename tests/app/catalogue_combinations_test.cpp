// Every design the shipped catalogue offers finds its operating points:
// each IC with each line input, lamp and configuration its rules allow runs
// the operating-point search (and the PFC sizing) without a warning, a
// question or a missing input.
#include <gtest/gtest.h>

#include "offered_designs.h"

using namespace orv;

TEST(CatalogueCombinations, EveryOfferedDesignHasAnOperatingPoint) {
  test::OfferedDesigns d;
  ASSERT_TRUE(d.opened);
  QStringList failures;
  const int designs = d.forEach([&](const QString& design) {
    d.m.clear();
    const bool ok = d.search->calculate(false);
    if (!ok || !d.m.shown().empty()) failures << design + ": " + d.m.texts().join(" | ").left(160);
  });
  EXPECT_GT(designs, 500);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of " << designs << ":\n"
                                  << failures.join("\n").toStdString();
}
