// The script host: generator code as the stage assembly runs it, one
// variable's statements split, substituted and executed.
#include <benchmark/benchmark.h>

#include "components/script/script_host.h"

namespace {

using namespace orv;

class NullCalculator : public script::CalculatorHost {
 public:
  Value scriptGetORVValue(const QString&, const QString&) override { return Value(4.7f); }
  void scriptSetComponent(int, const QString&, const Value& v) override { last = v; }
  Value last;
};

const QString kCode = QStringLiteral(
    "$\"value\", #(\"Advanced\",\"CValue\") * 1e-9; "
    "If #(\"Advanced\",\"allow_inductor\") = \"yes\" Then $\"rating\", \"630V\" Else $\"rating\", \"400V\"; "
    "$\"description\", \"Capacitor \" & Round(#(\"Advanced\",\"CValue\"), 1) & \"nF\"");

void BM_GeneratorCodeOfOneVariable(benchmark::State& state) {
  NullCalculator calc;
  script::ScriptHost host(&calc);
  for (auto _ : state) {
    for (const QString& s : script::ScriptHost::generatorStatements(kCode, 5)) {
      const script::ScriptOutcome o = host.executeStatement(s);
      if (!o.ok) state.SkipWithError(o.description.toStdString().c_str());
    }
  }
}
BENCHMARK(BM_GeneratorCodeOfOneVariable);

void BM_OneAssignment(benchmark::State& state) {
  script::ScriptHost host;
  const QString s = QStringLiteral("x = (1.5 + 2) * 3 / 4 & \"V\"");
  for (auto _ : state) benchmark::DoNotOptimize(host.executeStatement(s).ok);
}
BENCHMARK(BM_OneAssignment);

}  // namespace
