#pragma once
// The catalogue's worked designs as the chain tests calculate them: a design
// by the names of its four items, the main window's Calculate run on it, and
// the line of its bill of materials that holds a designator.
#include <gtest/gtest.h>

#include <QString>

#include "components/bom_list.h"
#include "components/calculator/component_calculator.h"
#include "running_app.h"

namespace orv::test {

struct DesignKey {
  const char* ic;
  const char* input;
  const char* lamp;
  const char* configuration;
  // "IC / input / lamp / configuration", as the whole-catalogue walk names it.
  QString name() const { return QStringLiteral("%1 / %2 / %3 / %4").arg(ic, input, lamp, configuration); }
};

// Selects the design and runs the main window's Calculate on it; a failure
// tells what the program said.
inline testing::AssertionResult calculateDesign(RunningApp& a, const DesignKey& k) {
  if (!a.selectDesign(k.ic, k.input, k.lamp, k.configuration))
    return testing::AssertionFailure() << "the catalogue has no " << k.name().toStdString();
  a.messenger.clear();
  if (!a.screens().simple().calculateSimple())
    return testing::AssertionFailure() << a.messenger.texts().join(" | ").toStdString();
  return testing::AssertionSuccess();
}

// The bill's line that holds the designator, alone or merged ("D1,D2");
// nothing when no line holds it.
inline const components::BOMLine* billLine(RunningApp& a, const QString& reference) {
  for (const components::BOMLine& l : a.screens().componentCalculator().bomList().lines())
    if (l.reference.split(QLatin1Char(',')).contains(reference)) return &l;
  return nullptr;
}

}  // namespace orv::test
