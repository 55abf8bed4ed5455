// The self-test over the whole catalogue, as the developer tools start it:
// every offered design (7,808 on the shipped database) selected and taken
// through the whole calculate chain (operating points, the designers, the
// component calculation) with the views off. One run per iteration. Where
// the process may use more than one processor the start-ups are handed to
// worker threads on the others; run it pinned to one core (taskset -c N)
// for the single-core figure, which has none.
//
// BM_TestAllCalculations walks the app model alone; the ...ThroughWindows
// run walks it with every window of the program built on it as the program
// builds them, the main window, the options and the developer tools shown
// (offscreen unless QT_QPA_PLATFORM says otherwise) and the wait box up, as
// a user starts the check; ...ThroughTheUsersWindows does so in a user's
// session, with a design made and its advanced screen, graph, drawings and
// bill of materials open, which the check puts back at its end. All report
// the memory the walk leaves behind and the peak it reaches: "rss_growth_MB"
// (resident set after the walk less before it), "heap_growth_MB" (heap in
// use, likewise) and "peak_growth_MB" (the highest resident set during the
// walk less the one before it).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <memory>

#include "components/debug_utils.h"
#include "components/progress_screen.h"
#include "core/services/messenger.h"
#include "core/services/steady_clock.h"
#include "core/wait_model.h"
#include "gui/program_windows.h"
#include "gui/wait_dialog.h"
#include "headless/gui_application.h"
#include "headless/headless_app.h"

namespace {

using namespace orv;
using headless::ensureGuiApplication;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when unread.
double statusKb(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray key = QByteArray(field) + ':';
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toDouble();
  return -1;
}

// The highest resident set so far starts again from the current one.
void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

double heapInUseKb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

// What one walk leaves behind and reaches, measured around it.
class WalkMemory {
 public:
  WalkMemory() {
    QCoreApplication::processEvents();
    malloc_trim(0);
    resetPeak();
    rss_ = statusKb("VmRSS");
    heap_ = heapInUseKb();
  }
  void report(benchmark::State& state) const {
    QCoreApplication::processEvents();
    const double peak = statusKb("VmHWM");
    malloc_trim(0);
    state.counters["rss_growth_MB"] = (statusKb("VmRSS") - rss_) / 1024.0;
    state.counters["heap_growth_MB"] = (heapInUseKb() - heap_) / 1024.0;
    state.counters["peak_growth_MB"] = (peak - rss_) / 1024.0;
    state.counters["peak_MB"] = peak / 1024.0;
  }

 private:
  double rss_ = 0, heap_ = 0;
};

// The walk, once per iteration, with the memory of the last one.
void walk(benchmark::State& state, AppModel& model) {
  SelfTestResult r;
  std::unique_ptr<WalkMemory> memory;
  for (auto _ : state) {
    memory = std::make_unique<WalkMemory>();
    r = model.screens().simple().testAllCalculations();
    benchmark::DoNotOptimize(r.designs);
  }
  memory->report(state);
  if (!r.ok) state.SkipWithError("a design failed");
  state.counters["designs"] = r.designs;
}

void BM_TestAllCalculations(benchmark::State& state) {
  ensureGuiApplication();
  headless::HeadlessApp a(headless::HeadlessApp::Messages::Silent);
  if (!a.start()) {
    state.SkipWithError("start-up failed");
    return;
  }
  walk(state, a.model());
}
BENCHMARK(BM_TestAllCalculations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The walk through the program's windows. A user's session first makes a
// design with its views on (the graph, the circuit diagram, the chokes and
// the bill of materials open) and works on it in the advanced screen, which
// stays open beside the developer tools; otherwise only the main window is
// up.
void throughWindows(benchmark::State& state, bool userSession) {
  ensureGuiApplication();
  // The wait box as the program has it: it keeps the program busy and lets
  // the window events through. It outlives the model that uses it.
  SteadyClock clock;
  BusyState busy;
  SilentMessenger silent;
  WaitModel wait(&clock, &silent, &busy);
  wait.setYield([] { QCoreApplication::processEvents(); });
  gui::WaitDialog waitBox(&wait);
  headless::HeadlessApp::Options options = headless::HeadlessApp::defaultOptions();
  if (userSession)
    for (const char* view : {"display_graph_op_after_calculate", "display_schematic", "display_lres", "display_pfc",
                             "display_bom"})
      options.emplace_back(QLatin1String(view), QStringLiteral("1"));
  headless::HeadlessApp a(options, headless::HeadlessApp::Messages::Silent);
  a.config().wait = &wait;
  a.config().busy = &busy;
  if (!a.start()) {
    state.SkipWithError("start-up failed");
    return;
  }
  AppModel& model = a.model();
  gui::ProgramWindows windows(model, a.assetsDir());
  model.splash().unload();
  model.screens().showStartScreen(false);
  if (userSession) {
    SimpleScreen& simple = model.screens().simple();
    if (!simple.calculateSimple()) {
      state.SkipWithError("the user's design failed");
      return;
    }
    components::ProgressScreen& progress = model.screens().progress();
    for (int i = 0; i < 500 && progress.isLoaded(); ++i) progress.finishTick();
    simple.showAdvancedScreen();
  }
  // Options, Debug, "Check all calculations", as a user reaches it.
  model.options().configShow(false);
  model.options().debugClicked();
  model.screens().debugUtils().testSelected(components::DebugUtils::CheckAllCalculations);
  QCoreApplication::processEvents();
  walk(state, model);
}

void BM_TestAllCalculationsThroughWindows(benchmark::State& state) { throughWindows(state, false); }
BENCHMARK(BM_TestAllCalculationsThroughWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TestAllCalculationsThroughTheUsersWindows(benchmark::State& state) { throughWindows(state, true); }
BENCHMARK(BM_TestAllCalculationsThroughTheUsersWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
