// Looking a calculation's names up by text: a table keyed by TextKey
// against one keyed by QString (Qt's seeded hash), over designators and
// variable names as the bill and the rules have them, short and long. One
// iteration looks each name up once; the rate is in look-ups.
#include <benchmark/benchmark.h>

#include <QHash>
#include <QStringList>

#include "core/text_key.h"

namespace {

using namespace orv;

// Sixty designators ("R1" to "C59"), or sixty names of 23 to 24 characters.
QStringList names(bool longNames) {
  QStringList out;
  for (int i = 0; i < 60; ++i)
    out << (longNames ? QStringLiteral("preheat_frequency_value_%1").arg(i)
                      : QStringLiteral("%1%2").arg(i % 3 ? QLatin1Char('R') : QLatin1Char('C')).arg(i));
  return out;
}

template <class Table>
void lookUpEach(benchmark::State& state) {
  const QStringList keys = names(state.range(0) != 0);
  Table table;
  for (int i = 0; i < keys.size(); ++i) table.insert(keys[i], i);
  for (auto _ : state) {
    int sum = 0;
    for (const QString& k : keys) sum += table.value(k, -1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_LookUpByTextKey(benchmark::State& state) { lookUpEach<TextHash<int>>(state); }
BENCHMARK(BM_LookUpByTextKey)->ArgName("long")->Arg(0)->Arg(1);

void BM_LookUpByQtStringHash(benchmark::State& state) { lookUpEach<QHash<QString, int>>(state); }
BENCHMARK(BM_LookUpByQtStringHash)->ArgName("long")->Arg(0)->Arg(1);

}  // namespace
