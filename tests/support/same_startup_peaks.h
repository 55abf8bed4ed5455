#pragma once
// Two start-up runs' peaks and endings, compared to the bit: how runs
// simulated in different ways are held to the same figures.
#include <gtest/gtest.h>

#include "graphs/startup_simulation.h"
#include "qstring_print.h"

namespace orv::testsupport {

// A run of a table of cases, named for the messages of a failure.
struct StartupCase {
  const char* what;
  graphs::StartupInputs in;
};

inline void expectSamePeaks(const graphs::StartupPeaksResult& got, const graphs::StartupPeaksResult& want) {
  EXPECT_EQ(got.status, want.status);
  EXPECT_EQ(got.message, want.message);
  EXPECT_EQ(got.criticalStop, want.criticalStop);
  EXPECT_EQ(got.ignited, want.ignited);
  EXPECT_EQ(got.peaks.chokeA, want.peaks.chokeA);
  EXPECT_EQ(got.peaks.capacitorV, want.peaks.capacitorV);
}

}  // namespace orv::testsupport
