// The start-up simulation of designed ballasts against ngspice, on the
// shipped database: (a) the steady state at one fixed switching period,
// (b) the run point against the design and against ngspice at the
// commanded run frequency, (c) the frequency at which the swept, unloaded
// tank reaches the ignition voltage.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <iterator>
#include <vector>

#include "catalogue/browser_control.h"
#include "catalogue/selection_state.h"
#include "core/forms/window_names.h"
#include "graphs/startup_inputs.h"
#include "headless/ngspice_run.h"
#include "qstring_print.h"
#include "running_app.h"
#include "headless/startup_check.h"

using namespace orv;
using graphs::StartupInputs;
using graphs::StartupResult;

namespace {

double rel(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

struct Designed {
  QString name;
  StartupInputs in;
  double runLampVoltage = 0;  // Vpk the design gives the lamp at run
  double ignitionFrequency = 0;  // kHz, the design's
};

// A design by its IC and, unless empty, its input, lamp and configuration;
// the IC's first offered combination otherwise.
struct DesignKey {
  const char* ic;
  const char* input = "";
  const char* lamp = "";
  const char* configuration = "";
};

// Preheat with the run point, the dimming ICs' maximum point, no preheat.
const DesignKey kFamilies[] = {{"QL4010"}, {"QL4050"}, {"QL4060"}};
// Without preheat, sweeps that reach the ignition voltage only in their
// last 2 % (ngspice: at 41.2 and 41.1 kHz): a simulation that switches a
// little fast never ignites them.
const DesignKey kLateIgnitions[] = {
    {"QL4060", "24VDC", "T5 28W", "Dual lamp series/current-mode heating"},
    {"QL4060", "90 to 265VAC/400VDC", "T5 35W", "Dual lamp series/current-mode heating"},
};

// A failing case names its design.
[[maybe_unused]] void PrintTo(const DesignKey& k, std::ostream* os) {
  *os << k.ic;
  if (*k.input) *os << " / " << k.input << " / " << k.lamp << " / " << k.configuration;
}

bool selectNamed(catalogue::BrowserControl& browser, int kind, const char* name) {
  browser.setup(kind);
  for (const catalogue::ValidItem& item : browser.validItems())
    if (item.name == QLatin1String(name) || item.pullDownName == QLatin1String(name))
      return browser.itemSelect(kind, item.id);
  ADD_FAILURE() << name << " is not offered";
  return false;
}

// Selects the design and designs it as the main window's Design Ballast
// does (operating points, magnetics, components), then reads the
// simulation's inputs.
std::optional<Designed> design(test::RunningApp& a, const DesignKey& key) {
  catalogue::BrowserControl& browser = a.app->catalogue();
  if (!selectNamed(browser, KindTarget, key.ic)) return std::nullopt;
  if (*key.input && !(selectNamed(browser, KindInput, key.input) && selectNamed(browser, KindLamp, key.lamp) &&
                      selectNamed(browser, KindConfiguration, key.configuration)))
    return std::nullopt;
  a.messenger.clear();
  a.designBallast();
  Designed d;
  d.name = *key.input ? QStringLiteral("%1 / %2 / %3 / %4").arg(key.ic, key.input, key.lamp, key.configuration)
                      : QStringLiteral("%1, first offered").arg(key.ic);
  const graphs::StartupSources s = a.screens().startupSources();
  const bool read = graphs::readStartupInputs(s, &d.in);
  EXPECT_TRUE(read && a.messenger.texts().isEmpty()) << d.name.toStdString() << ": " << a.messenger.texts().join(" | ").toStdString();
  if (!read) return std::nullopt;
  d.runLampVoltage = a.field("running_lamp_voltage")->rawValue().toDouble();
  d.ignitionFrequency = a.field("ignition_frequency")->rawValue().toDouble() / 1000;  // Hz on the screen
  return d;
}

// The step rules at one fixed frequency f (kHz) for ~12 ms: a preheat that
// ends at 2100 us and a sweep from f to f; lit from the sweep's start when
// `lit`, never otherwise.
StartupResult fixedFrequencyRun(StartupInputs in, double f, bool lit) {
  in.target = 1;
  in.freqStart = in.freqPreheat = in.freqRun = f;
  in.busPreheat = in.busIgnition = in.busRun;
  in.preheatTime = graphs::kPreheatSimulatedUs;
  in.ignitionVoltage = lit ? 1 : 1e5;
  in.rampTime = lit ? 9000 : 10000;
  return graphs::simulateStartup(in);
}

class StartupAgainstNgspice : public testing::Test {
 protected:
  void SetUp() override {
    if (headless::ngspicePath().isEmpty()) GTEST_SKIP() << "ngspice is not installed";
    ASSERT_EQ(app.app->startup(), AppModel::StartupResult::Running);
  }
  // Designs each key's start-up and simulates it whole; a design that fails,
  // a simulation that fails or never ignites stops the test.
  struct Ignited {
    Designed d;
    StartupResult r;
  };
  template <std::size_t N>
  std::vector<Ignited> ignitedStartups(const DesignKey (&keys)[N]) {
    std::vector<Ignited> out;
    for (const DesignKey& key : keys) {
      auto d = design(app, key);
      if (!d) {
        ADD_FAILURE() << key.ic << " could not be designed";
        return {};
      }
      SCOPED_TRACE(d->name.toStdString());
      StartupResult r = graphs::simulateStartup(d->in);
      EXPECT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
      EXPECT_TRUE(r.ignited);
      if (r.status != StartupResult::Status::Ok || !r.ignited) return {};
      out.push_back({std::move(*d), std::move(r)});
    }
    return out;
  }

  void checkIgnitions(const std::vector<Ignited>& startups);

  test::RunningApp app{{{"display_graph_op_after_calculate", "0"}}};
};

}  // namespace

// (a) The strongest check: at a fixed period both must give the same
// steady state, unloaded and with the running lamp. All the ngspice runs
// at once.
TEST_F(StartupAgainstNgspice, FixedPeriodSteadyStateMatches) {
  struct Case {
    QString what;
    double amplitude;
  };
  std::vector<Case> cases;
  std::vector<headless::NgspiceJob> jobs;
  for (const DesignKey& key : kFamilies) {
    const auto d = design(app, key);
    ASSERT_TRUE(d) << key.ic;
    const double f = graphs::startsWithoutPreheat(d->in.target) ? d->in.freqRun : d->in.freqPreheat;
    for (bool lit : {false, true}) {
      const QString what = QStringLiteral("%1, %2 at %3 kHz").arg(d->name, lit ? "lit" : "unlit").arg(f);
      SCOPED_TRACE(what.toStdString());
      const StartupResult r = fixedFrequencyRun(d->in, f, lit);
      ASSERT_EQ(r.status, StartupResult::Status::Ok) << r.message.toStdString();
      const double end = r.stages[2].endTime;
      const headless::MeasuredStretch m = headless::measureStretch(r, end - 300, end, d->in.busRun);
      ASSERT_GT(m.periods, 5);
      EXPECT_LT(rel(m.period, 1e-3 / f), 0.005) << m.period * 1e6 << " us";
      cases.push_back({what, m.amplitude});
      jobs.push_back(headless::fixedAmplitudeJob(d->in, lit ? d->in.lampR : graphs::kUnignitedLampR, d->in.busRun, m.period));
    }
  }
  const auto outcomes = headless::runNgspiceAll(jobs, 300000);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what.toStdString());
    QString error;
    const auto spice = headless::fixedAmplitudeOf(outcomes[i], &error);
    ASSERT_TRUE(spice) << error.toStdString();
    EXPECT_LT(rel(cases[i].amplitude, *spice), 0.02) << cases[i].amplitude << " V, ngspice " << *spice << " V";
  }
}

// (b) The last 200 us of the run, against the design and against ngspice at
// the commanded run frequency.
TEST_F(StartupAgainstNgspice, StartupRunsAtTheDesignedVoltage) {
  const auto startups = ignitedStartups(kFamilies);
  ASSERT_FALSE(startups.empty());
  std::vector<headless::NgspiceJob> jobs;
  for (const Ignited& s : startups)
    jobs.push_back(headless::fixedAmplitudeJob(s.d.in, s.d.in.lampR, s.d.in.busRun, 1e-3 / s.d.in.freqRun));
  const auto outcomes = headless::runNgspiceAll(jobs, 300000);
  for (std::size_t i = 0; i < startups.size(); ++i) {
    const Designed& d = startups[i].d;
    const StartupResult& r = startups[i].r;
    SCOPED_TRACE(d.name.toStdString());
    const double end = r.stages[2].endTime;
    const headless::MeasuredStretch m = headless::measureStretch(r, end - 200, end, d.in.busRun);
    EXPECT_LT(rel(m.amplitude, d.runLampVoltage), 0.08) << m.amplitude << " V, design " << d.runLampVoltage;
    const double fundamental = headless::fundamentalAmplitude(r, end - 200, end, 1 / m.period);
    EXPECT_LT(rel(fundamental, d.runLampVoltage), 0.05) << fundamental << " V, design " << d.runLampVoltage;
    QString error;
    const auto spiceRun = headless::fixedAmplitudeOf(outcomes[i], &error);
    ASSERT_TRUE(spiceRun) << error.toStdString();
    EXPECT_LT(rel(m.amplitude, *spiceRun), 0.03) << m.amplitude << " V, ngspice " << *spiceRun << " V";
  }
}

// (c) The frequency at which the swept, unloaded tank reaches the ignition
// voltage, and the lamp voltage's peak up to then (with the blocking
// capacitor at its settled voltage it stays near the ignition voltage).
void StartupAgainstNgspice::checkIgnitions(const std::vector<Ignited>& startups) {
  // ngspice runs until a tenth of the sweep after the simulation's ignition:
  // later is outside the tolerance below in any case.
  auto ramp = [](const StartupInputs& in) { return graphs::startsWithoutPreheat(in.target) ? 11000 : in.rampTime; };
  std::vector<headless::NgspiceJob> jobs;
  for (const Ignited& s : startups) {
    const double after = s.r.stages[2].startTime - s.r.stages[1].startTime;
    jobs.push_back(headless::ignitionJob(s.d.in, after + 0.1 * ramp(s.d.in)));
  }
  const auto outcomes = headless::runNgspiceAll(jobs, 600000);
  for (std::size_t i = 0; i < startups.size(); ++i) {
    const Designed& d = startups[i].d;
    const StartupResult& r = startups[i].r;
    SCOPED_TRACE(d.name.toStdString());
    QString error;
    const auto ign = headless::ignitionOf(outcomes[i], d.in, &error);
    ASSERT_TRUE(ign) << error.toStdString();
    const double fIgn = r.samples[static_cast<std::size_t>(r.stages[2].startIndex)].freqKHz;
    const double after = r.stages[2].startTime - r.stages[1].startTime;
    EXPECT_LT(rel(fIgn, ign->freqKHz), 0.03) << fIgn << " kHz, ngspice " << ign->freqKHz << " kHz";
    EXPECT_LT(std::fabs(after - ign->afterSweepStartUs), 0.1 * ramp(d.in))
        << after << " us after the sweep's start, ngspice " << ign->afterSweepStartUs;
    double peak = 0;
    for (auto k = r.stages[1].startIndex; k <= r.stages[2].startIndex; ++k)
      peak = std::max<double>(peak, std::fabs(r.samples[static_cast<std::size_t>(k)].vr));
    EXPECT_LT(rel(peak, ign->peakV), 0.03) << peak << " Vpk to ignition, ngspice " << ign->peakV;
    if (d.in.busIgnition == d.in.busRun) {
      EXPECT_LT(rel(fIgn, d.ignitionFrequency), 0.03) << fIgn << " kHz, design " << d.ignitionFrequency;
    }
  }
}

// One design per test case: each runs ngspice on its own circuit, so the
// cases spread over the test jobs.
class StartupIgnitionAgainstNgspice : public StartupAgainstNgspice,
                                      public testing::WithParamInterface<DesignKey> {};

TEST_P(StartupIgnitionAgainstNgspice, IgnitesWhereNgspiceDoes) {
  const DesignKey keys[] = {GetParam()};
  const std::vector<Ignited> startups = ignitedStartups(keys);
  ASSERT_EQ(startups.size(), 1u);
  checkIgnitions(startups);
}

namespace {
// Named by the IC and the design's place in its list.
std::string designKeyName(const testing::TestParamInfo<DesignKey>& p) {
  return std::string(p.param.ic) + "_" + std::to_string(p.index);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Families, StartupIgnitionAgainstNgspice, testing::ValuesIn(kFamilies), designKeyName);
INSTANTIATE_TEST_SUITE_P(LateIgnitions, StartupIgnitionAgainstNgspice, testing::ValuesIn(kLateIgnitions),
                         designKeyName);
