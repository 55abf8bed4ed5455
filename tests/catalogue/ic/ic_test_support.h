#pragma once
// Calling model members from tests: by target and name with plain numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "catalogue/ic/ic_model.h"

namespace orv::ic::test {

inline constexpr int kGenericOnly = -1;  // no IC model: the generic one answers

inline std::vector<Value> values(std::initializer_list<double> xs) {
  std::vector<Value> v;
  for (double x : xs) v.emplace_back(x);
  return v;
}

inline Dispatch call(int target, std::string_view name, const std::vector<Value>& args,
                     const ModelEnv& env = SimpleEnv()) {
  return callWithFallback(target, name, args, env);
}

inline Dispatch call(int target, std::string_view name, std::initializer_list<double> args,
                     const ModelEnv& env = SimpleEnv()) {
  return call(target, name, values(args), env);
}

// The number a call answered: a plain number, or the list's value (code 0).
inline double numberOf(const Dispatch& d) {
  EXPECT_EQ(d.status, Dispatch::Status::Result);
  if (d.result.kind == ModelResult::Kind::Scalar) return d.result.scalar.toDouble();
  for (const auto& [code, v] : d.result.pairs)
    if (code == 0) return v.toDouble();
  ADD_FAILURE() << "no value in the result";
  return 0.0;
}

// The text of one code of a result list ("" when absent).
inline QString textOf(const Dispatch& d, int code) {
  for (const auto& [c, v] : d.result.pairs)
    if (c == code) return v.toText();
  return QString();
}

// An expected result list: numbers compared to 1e-12 relative, texts exactly.
using Pairs = std::vector<std::pair<int, Value>>;

inline void expectPairs(const Dispatch& d, const Pairs& expected) {
  ASSERT_EQ(d.status, Dispatch::Status::Result);
  ASSERT_EQ(d.result.kind, ModelResult::Kind::List);
  ASSERT_EQ(d.result.pairs.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& [code, v] = d.result.pairs[i];
    EXPECT_EQ(code, expected[i].first) << "pair " << i;
    if (expected[i].second.isString()) {
      EXPECT_EQ(v.toTextOrEmpty().toStdString(), expected[i].second.toText().toStdString()) << "pair " << i;
    } else {
      ASSERT_TRUE(v.isNumber()) << "pair " << i << " is " << v.typeName().toStdString();
      const double want = expected[i].second.toDouble();
      EXPECT_NEAR(v.toDouble(), want, 1e-12 * std::abs(want)) << "pair " << i;
    }
  }
}

// A member of the generic model, its arguments and the list it answers.
struct MemberCase {
  const char* member;
  std::vector<Value> args;
  Pairs expected;
};

// Each case called with no IC model: the generic model answers it with the
// expected list.
inline void runMemberCases(const std::vector<MemberCase>& cases, const ModelEnv& env = SimpleEnv()) {
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.member << " " << c.args.size() << " args, first "
                                    << (c.args.empty() ? 0.0 : c.args[0].toDouble()));
    const Dispatch d = call(kGenericOnly, c.member, c.args, env);
    EXPECT_EQ(d.answeredBy, &genericModel());
    expectPairs(d, c.expected);
  }
}

}  // namespace orv::ic::test
