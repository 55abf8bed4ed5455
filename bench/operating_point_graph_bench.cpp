// The operating-point graph of the default design (QL4010, T5 28 W) on the
// shipped database: DrawGraph at the window's default size, and its print on
// an A4 page at 600 dpi.
#include <benchmark/benchmark.h>

#include "frame/recording_canvas.h"
#include "graphs/graph_operating_points_screen.h"
#include "headless/gui_application.h"
#include "headless/headless_app.h"
#include "screens/operating_point_search.h"

namespace {

using namespace orv;

// The window opens at 800 x 560 pixels; below its menu bar the graph is
// 796 x 539.
constexpr int kInnerWidth = 800, kInnerHeight = 541;

// The program with the default design calculated and the graph window at
// its default size; nullptr when the design did not calculate.
graphs::GraphOperatingPointsScreen* defaultGraph(headless::HeadlessApp& a, benchmark::State& state) {
  if (!a.start() || !a.screens().search().calculate(false)) {
    state.SkipWithError("the default design did not calculate");
    return nullptr;
  }
  graphs::GraphOperatingPointsScreen& w = a.screens().operatingPointGraph();
  w.resize(kInnerWidth, kInnerHeight);
  return &w;
}

void BM_DrawGraphDefaultWindow(benchmark::State& state) {
  headless::ensureGuiApplication();
  headless::HeadlessApp a(headless::HeadlessApp::Messages::Silent);
  graphs::GraphOperatingPointsScreen* w = defaultGraph(a, state);
  if (!w) return;
  for (auto _ : state) {
    w->drawGraph();
    benchmark::DoNotOptimize(w->graph().picture().constBits());
  }
  state.counters["markers"] = static_cast<double>(w->graph().drawnMarkers().size());
  state.counters["width_px"] = w->graph().picture().width();
}
BENCHMARK(BM_DrawGraphDefaultWindow)->Unit(benchmark::kMillisecond);

void BM_PrintGraphA4At600Dpi(benchmark::State& state) {
  headless::ensureGuiApplication();
  headless::HeadlessApp a(headless::HeadlessApp::Messages::Silent);
  graphs::GraphOperatingPointsScreen* w = defaultGraph(a, state);
  if (!w) return;
  w->drawGraph();
  for (auto _ : state) {
    RecordingCanvas page(11906, 16838, 600);
    page.setScaleMode(PrintCanvas::ScaleMode::Pixels);
    w->graph().setPrintSize(500, 2000, page.pageWidth() - 1000, page.pageHeight() - 3000);
    benchmark::DoNotOptimize(w->graph().printOn(page));
  }
}
BENCHMARK(BM_PrintGraphA4At600Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
