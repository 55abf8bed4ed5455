// Val on long text: one pass over the characters.
#include <benchmark/benchmark.h>

#include <QString>

#include "core/vbnum.h"

namespace {

using namespace orv;

void BM_ValOfLongDigitText(benchmark::State& state) {
  const QString text = QStringLiteral("0.") + QString(static_cast<qsizetype>(state.range(0)), QLatin1Char('7'));
  for (auto _ : state) benchmark::DoNotOptimize(vb::val(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ValOfLongDigitText)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

}  // namespace
