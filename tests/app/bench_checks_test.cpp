// The bench engineer's further checks of the whole-catalogue walk on small
// designs made up here: each fault is found and named with its figures, and
// the sound parts beside it pass.
#include <gtest/gtest.h>

#include "bench_checks.h"
#include "design_checks.h"
#include "made_up_design.h"
#include "qstring_print.h"

using namespace orv;
using namespace orv::test;
using components::ComponentVariable;

// A value stored in single precision a hair below its decade reads in the
// smaller prefix: 1 uF as "1000 nF". Makers write 1 uF, 1 MOhm, and 1000 pF
// or 1000 uF as they are sold.
TEST(BenchChecks, ValuesReadAsMakersWriteThem) {
  struct Case {
    ComponentVariable part;
    QString fault;
  } cases[] = {
      {part("CSS", Value(static_cast<float>(1e-6)), "F"), "CSS reads \"1000 nF\""},
      {part("CSS", Value(1e-6), "F"), ""},
      {part("CT", Value(static_cast<float>(1e-9)), "F"), ""},  // 1000 pF
      {part("CBUS", Value(2.2e-3), "F"), "CBUS reads \"2.2 mF\""},
      {part("CBUS", Value(820e-6), "F"), ""},
      {part("RT", Value(999999.0), "Ohm"), "RT reads \"1000 KOhm\""},
      {part("RBUS", Value(2e6), "Ohm"), ""},
      {part("RS", Value(0.82), "Ohm"), ""},
      {part("L2", Value(static_cast<float>(1e-3)), "H"), ""},  // no series value: not read
      {part("RDC", Value("Do Not Place"), "Ohm"), ""},
  };
  for (const Case& c : cases) {
    DesignFacts d;
    d.parts = {c.part};
    const QStringList found = run(&valuesAsMakersWriteThem, d);
    EXPECT_EQ(found, c.fault.isEmpty() ? QStringList() : QStringList{c.fault}) << qPrintable(c.part.reference);
  }
}
