// The calling convention: which model answers, when the generic model is
// asked, and how failures travel.
#include <gtest/gtest.h>

#include <limits>

#include "catalogue/ic/ic_model.h"
#include "core/vbnum.h"
#include "ic_test_support.h"

using namespace orv;
using namespace orv::ic;
using namespace orv::ic::test;

namespace {

ModelResult answersNull(const Args&, const ModelEnv&) { return ModelResult::null(); }
ModelResult answersEmpty(const Args&, const ModelEnv&) { return ModelResult::empty(); }
ModelResult answersSeven(const Args&, const ModelEnv&) { return ModelResult::number(7); }
ModelResult raises(const Args&, const ModelEnv&) { throw VbError(VbError::DivisionByZero); }
ModelResult answersInfinity(const Args&, const ModelEnv&) {
  return ModelResult::number(std::numeric_limits<double>::infinity());
}
ModelResult listsNaN(const Args&, const ModelEnv&) {
  return ModelResult::list({{0, Value(std::numeric_limits<double>::quiet_NaN())}});
}

// One fake IC model per behaviour of its calculate_resonance.
constexpr Member kNull[] = {{"calculate_resonance", 2, &answersNull}};
constexpr Member kEmpty[] = {{"calculate_resonance", 2, &answersEmpty}};
constexpr Member kRaisesTrapped[] = {{"calculate_resonance", 2, &raises, true}};
constexpr Member kRaisesUntrapped[] = {{"calculate_resonance", 2, &raises, false}};
constexpr Member kThreeArgs[] = {{"calculate_resonance", 3, &answersSeven}};
constexpr Member kOwn[] = {{"calculate_resonance", 2, &answersSeven}};
constexpr Member kInfinity[] = {{"calculate_resonance", 2, &answersInfinity}};
constexpr Member kNaNUntrapped[] = {{"calculate_resonance", 2, &listsNaN, false}};

enum class Who { Own, Generic, Nobody };

}  // namespace

TEST(Dispatch, GenericAskedOnceOnlyWhenTheOwnModelCannotAnswer) {
  const double f0 = 1 / (std::sqrt(10e-9 * 1e-3) * vb::kTwoPi);
  struct Case {
    const char* what;
    IcModel model;
    Dispatch::Status status;
    Who who;
  } cases[] = {
      {"own answer", {"own", kOwn}, Dispatch::Status::Result, Who::Own},
      {"null asks the generic model", {"null", kNull}, Dispatch::Status::Result, Who::Generic},
      {"other arity asks the generic model", {"arity", kThreeArgs}, Dispatch::Status::Result, Who::Generic},
      {"untrapped raise asks the generic model", {"raise", kRaisesUntrapped}, Dispatch::Status::Result, Who::Generic},
      {"missing member asks the generic model", {"bare", {}}, Dispatch::Status::Result, Who::Generic},
      {"empty is a failure, no second try", {"empty", kEmpty}, Dispatch::Status::Failed, Who::Own},
      {"trapped raise is empty", {"trapped", kRaisesTrapped}, Dispatch::Status::Failed, Who::Own},
      {"infinity is empty, not a result", {"inf", kInfinity}, Dispatch::Status::Failed, Who::Own},
  };
  const SimpleEnv env;
  const auto args = values({10e-9, 1e-3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Dispatch d = callWithFallback(&c.model, "calculate_resonance", args, env);
    EXPECT_EQ(d.status, c.status);
    EXPECT_EQ(d.answeredBy, c.who == Who::Own ? &c.model : &genericModel());
    if (c.status == Dispatch::Status::Failed) {
      EXPECT_TRUE(d.result.isEmpty());
    } else {
      EXPECT_DOUBLE_EQ(d.result.scalar.toDouble(), c.who == Who::Own ? 7.0 : f0);
    }
  }
}

TEST(Dispatch, InvokeReportsWhatHappened) {
  const SimpleEnv env;
  const auto two = values({1, 2});
  const IcModel untrapped{"u", kRaisesUntrapped};
  const CallOutcome raised = invoke(untrapped, "calculate_resonance", two, env);
  EXPECT_EQ(raised.status, CallStatus::Raised);
  EXPECT_EQ(raised.errorDescription, "Division by zero");

  // An untrapped member's non-finite result surfaces as a raise too.
  const IcModel nan{"n", kNaNUntrapped};
  EXPECT_EQ(invoke(nan, "calculate_resonance", two, env).status, CallStatus::Raised);

  const IcModel own{"own", kOwn};
  EXPECT_EQ(invoke(own, "calculate_resonance", values({1}), env).status, CallStatus::NotCallable);
  EXPECT_EQ(invoke(own, "calculate_resonance", values({1, 2, 3}), env).status, CallStatus::NotCallable);
  EXPECT_EQ(invoke(own, "Calculate_Resonance", two, env).status, CallStatus::NotCallable);
  EXPECT_EQ(invoke(own, "calculate_resonance", two, env).status, CallStatus::Returned);
}

TEST(Dispatch, MoreArgumentsThanDeclaredFindsNeitherModel) {
  for (int target = -1; target < kTargetCount; ++target) {
    const Dispatch d = call(target, "calculate_lamp_resistance", {100, 50, 1});
    EXPECT_EQ(d.status, Dispatch::Status::Missing) << target;
    EXPECT_EQ(d.answeredBy, nullptr);
    EXPECT_EQ(call(target, "no_such_member", {}).status, Dispatch::Status::Missing);
  }
}

TEST(Dispatch, TargetIndexSelectsTheModelInCatalogueOrder) {
  const char* names[] = {"ql4020", "ql4010", "ql4050", "ql4030", "ql4040",
                         "ql4060", "ql4070", "ql4080", "ql4090", "ql4100"};
  for (int i = 0; i < kTargetCount; ++i) {
    ASSERT_NE(targetModel(i), nullptr);
    EXPECT_EQ(targetModel(i)->className(), names[i]);
  }
  // Negative indexes are unknown targets, like those past the end.
  for (int bad : {-1, -10, kTargetCount, 1000}) EXPECT_EQ(targetModel(bad), nullptr) << bad;
  EXPECT_EQ(genericModel().className(), "qlGenericTarget");
  // Without an IC model the generic one still answers its members.
  EXPECT_EQ(call(-1, "calculate_lamp_resistance", {100, 50}).answeredBy, &genericModel());
}
