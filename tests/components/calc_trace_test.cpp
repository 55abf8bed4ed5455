// The trace routine: boxes, answers and the break text.
#include <gtest/gtest.h>

#include "components/calc_trace.h"
#include "core/services/messenger.h"
#include "scripted_messenger.h"

using namespace orv;
using namespace orv::components;

TEST(CalcTrace, ShowAskAndBreak) {
  test::ScriptedMessenger messenger;
  TraceState state;
  Trace trace(&messenger, &state);
  EXPECT_EQ(trace.log("quiet"), 0);
  EXPECT_TRUE(messenger.shown().empty());
  EXPECT_EQ(trace.log("shown", true), msg::OkPressed);
  messenger.answer(msg::No);
  EXPECT_EQ(trace.log("go on?", true, true), msg::No);

  state.breakMessage = "stop here";
  messenger.clear();
  trace.log("do not stop here");
  EXPECT_TRUE(messenger.shown().empty());
  trace.log("stop here");
  ASSERT_EQ(messenger.shown().size(), 1u);
  EXPECT_EQ(messenger.shown()[0].text, "Breakpoint 'stop here'");
  EXPECT_EQ(trace.lines().size(), 5);

  EXPECT_EQ(openDebugLog(), -1);
  EXPECT_EQ(closeDebugLog(-1, true), -1);
}
