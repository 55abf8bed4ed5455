/*
 * Writes ngspice netlists for a half-bridge driving a resonant tank, and reduces both ngspice's
 * output and the simulation's own samples to a few figures that can be compared. The job functions
 * only describe a run; the caller passes them to runNgspiceAll and gives the outcome to the
 * matching reader. Each pair shares an output file name and a column order, which must change
 * together. The last two functions need no ngspice and measure a StartupResult directly.
 */
#include "headless/startup_check.h"

#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "headless/ngspice_run.h"

namespace orv::headless {

// Units are mixed, as the netlists below show: the tank values are in henries and farads, times in
// microseconds and frequencies in kilohertz, so 78.896 becomes 78896 Hz.
graphs::StartupInputs defaultDesignInputs() {
  graphs::StartupInputs in;
  in.target = 1;
  in.tankL = 5.3e-3;
  in.tankC = 3.3e-9;
  in.preheatTime = 1e6;
  in.freqStart = 78.896;
  in.freqPreheat = 53.896;
  in.freqRun = 40.418;
  in.deadTime = 1.2;
  in.rampTime = 10000;
  in.busPreheat = in.busIgnition = in.busRun = 500;
  in.ignitionVoltage = 562;
  in.lampR = 1003.2;
  return in;
}

using graphs::StartupInputs;
using graphs::StartupResult;

namespace {

// QString::number ignores the locale, so the decimal separator is a point, as ngspice needs.
QString num(double x) { return QString::number(x, 'g', 12); }

// The half-bridge (gh, gl the gate drives), the series resistance and the
// tank up to the lamp node "out", the blocking capacitor charged to vcdc;
// the lamp itself is added by the caller.
void bridgeAndTank(QTextStream& o, const StartupInputs& in, double vcdc) {
  // The gates swing between 0 and 1, so the 0.5 threshold switches midway. The diodes carry the
  // tank current while both switches are off in the dead time.
  o << "S1 bus hb gh 0 sw\n"
       "S2 hb 0 gl 0 sw\n"
       "D1 hb bus dio\n"
       "D2 0 hb dio\n"
       "Cn hb 0 "
    << num(graphs::kNodeC) << "\n";
  o << ".model sw sw vt=0.5 vh=0.01 ron=0.01 roff=1e8\n"
       ".model dio d is=1e-12 n=0.05 rs=0.01\n";
  // The IC= values here count only because both callers end their .tran line with UIC.
  o << "Rser hb a " << num(graphs::kSeriesR) << "\n";
  o << "L1 a b " << num(in.tankL) << " IC=0\n";
  o << "Cdc b out " << num(graphs::kBlockingC) << " IC=" << num(vcdc) << "\n";
  o << "C1 out 0 " << num(in.tankC) << " IC=0\n";
}

}  // namespace

// Here period is in seconds, unlike the times in the inputs, and must exceed twice the dead time
// for the pulses to have a width.
QString fixedPeriodNetlist(const StartupInputs& in, double lampR, double bus, double period) {
  QString t;
  QTextStream o(&t);
  const double td = in.deadTime * 1e-6;
  o << "* fixed-period half-bridge with dead time and node capacitance\n";
  // Each gate waits one dead time after its half-period begins. With a 25 us period and 1.2 us
  // dead time the upper switch is on from about 1.2 to 12.5 us, the lower from about 13.7 to 25.
  o << "Vgh gh 0 PULSE(0 1 " << num(td) << " 1n 1n " << num(period / 2 - td) << " " << num(period) << ")\n";
  o << "Vgl gl 0 PULSE(0 1 " << num(period / 2 + td) << " 1n 1n " << num(period / 2 - td) << " " << num(period)
    << ")\n";
  o << "Vbus bus 0 " << num(bus) << "\n";
  // Half the bus is the mean of the bridge's square wave, so the blocking capacitor starts near
  // its settled voltage.
  bridgeAndTank(o, in, bus / 2);
  o << "R1 out 0 " << num(lampR) << "\n";
  // Only the last 0.3 ms of 10 ms is recorded, which keeps the starting transient out of the
  // extremes. At 40.418 kHz that is about 12 periods. Half the peak-to-peak value drops any
  // offset.
  o << ".tran 0.05u 10m 9.7m 0.05u UIC\n"
       ".control\n"
       "run\n"
       "meas tran vmax MAX v(out)\n"
       "meas tran vmin MIN v(out)\n"
       "let amp=(vmax-vmin)/2\n"
       "wrdata amp.txt amp\n"
       ".endc\n.end\n";
  return t;
}

NgspiceJob fixedAmplitudeJob(const StartupInputs& in, double lampR, double bus, double period) {
  return {fixedPeriodNetlist(in, lampR, bus, period), {QStringLiteral("amp.txt")}};
}

std::optional<double> fixedAmplitudeOf(const NgspiceOutcome& out, QString* error) {
  if (!out.files) {
    *error = out.error;
    return std::nullopt;
  }
  const auto rows = wrdataRows(out.files->value(QStringLiteral("amp.txt")), 1);
  if (!rows || rows->empty()) {
    *error = QStringLiteral("ngspice's amplitude could not be read");
    return std::nullopt;
  }
  // Column 0 is the scale that wrdata writes first; the amplitude follows it.
  return (*rows)[0][1];
}

// A positive untilUs counts from the sweep's start, can only shorten the run and overrides
// throughRun. Otherwise the run lasts the whole sweep, plus 1 ms at the running frequency with
// throughRun.
QString startupNetlist(const StartupInputs& in, double stepUs, bool throughRun, double untilUs) {
  QString t;
  QTextStream o(&t);
  const bool noPreheat = graphs::startsWithoutPreheat(in.target);
  const double fst = in.freqStart * 1000, frun = in.freqRun * 1000;
  // The sweep starts where the simulation's stage 1 starts: after the
  // simulated preheat (the rest is bridged) or, without preheat, at the dead
  // time; it lasts the ramp time.
  const double sweepStart = noPreheat ? in.deadTime * 1e-6 : graphs::kPreheatSimulatedUs * 1e-6;
  const double ramp = (noPreheat ? 11000.0 : in.rampTime) * 1e-6;
  const double end =
      untilUs > 0 ? std::min(sweepStart + untilUs * 1e-6, sweepStart + ramp) : sweepStart + ramp + (throughRun ? 1e-3 : 0);
  // The profile's last point lies past both the run's end and the sweep's:
  // a run stopped inside the sweep must not put it before the sweep's end,
  // which gave the source time points that go backwards.
  const double profileEnd = std::max(end, sweepStart + ramp) + 1e-3;
  o << "* half-bridge start-up with a frequency profile, lamp never ignited\n";
  if (noPreheat) {
    o << "Vf fprof 0 PWL(0 " << num(fst) << " " << num(sweepStart) << " " << num(fst) << " "
      << num(sweepStart + ramp) << " " << num(frun) << " " << num(profileEnd) << " " << num(frun) << ")\n";
  } else {
    // Drops to the preheat frequency in the first millisecond and holds it until the sweep: 78.896
    // to 53.896 kHz, then down to 40.418 for the default design.
    const double fph = in.freqPreheat * 1000;
    o << "Vf fprof 0 PWL(0 " << num(fst) << " 1000u " << num(fph) << " " << num(sweepStart) << " " << num(fph) << " "
      << num(sweepStart + ramp) << " " << num(frun) << " " << num(profileEnd) << " " << num(frun) << ")\n";
  }
  // The current equals the frequency and charges 1 F, so V(ph) counts cycles: at 50 kHz it rises
  // by 1 every 20 us. Its fractional part is the position within the cycle.
  o << "Bph 0 ph I=V(fprof)\n"
       "Cph ph 0 1 IC=0\n"
       "Bfr fr 0 V=V(ph)-floor(V(ph))\n";
  // Multiplying by the frequency turns the dead time into a fraction of the cycle, so it keeps its
  // length in time through the sweep. At 50 kHz, 1.2 us is 0.06: upper gate on from 0.06 to 0.5,
  // lower from 0.56 to 1.
  const QString td = num(in.deadTime * 1e-6);
  o << "Bgh gh 0 V=( V(fr) >= " << td << "*V(fprof) && V(fr) < 0.5 ) ? 1 : 0\n";
  o << "Bgl gl 0 V=( V(fr) >= 0.5+" << td << "*V(fprof) ) ? 1 : 0\n";
  // One constant source will do unless the bus changes after preheat; then it steps up or down
  // within 50 ns of the sweep's start.
  if (noPreheat || in.busPreheat == in.busIgnition)
    o << "Vbus bus 0 " << num(noPreheat ? in.busIgnition : in.busPreheat) << "\n";
  else
    o << "Vbus bus 0 PWL(0 " << num(in.busPreheat) << " " << num(sweepStart) << " " << num(in.busPreheat) << " "
      << num(sweepStart + 50e-9) << " " << num(in.busIgnition) << ")\n";
  bridgeAndTank(o, in, graphs::initialBlockingVoltage(in));
  o << "R1 out 0 " << num(graphs::kUnignitedLampR) << "\n";
  // kStartupStepUs at most (at 50 ns the edges of the behavioural VCO
  // jitter); the output is resampled at 0.2 us, from the sweep's start.
  o << ".tran 0.2u " << num(end) << " " << num(sweepStart) << " " << num(stepUs * 1e-6) << " UIC\n";
  // The order of the vectors fixes the columns ignitionOf reads: time, v(out), time, frequency in
  // Hz.
  o << ".control\nrun\nlinearize v(out) v(fprof)\nwrdata startup.txt v(out) v(fprof)\n.endc\n.end\n";
  return t;
}

NgspiceJob ignitionJob(const StartupInputs& in, double untilUs) {
  return {startupNetlist(in, kStartupStepUs, false, untilUs), {QStringLiteral("startup.txt")}};
}

std::optional<NgspiceIgnition> ignitionOf(const NgspiceOutcome& out, const StartupInputs& in, QString* error) {
  if (!out.files) {
    *error = out.error;
    return std::nullopt;
  }
  const auto rows = wrdataRows(out.files->value(QStringLiteral("startup.txt")), 2);
  if (!rows || rows->empty()) {
    *error = QStringLiteral("ngspice's start-up could not be read");
    return std::nullopt;
  }
  // Recording begins at the sweep's start, so the first row's time is the zero for the reported
  // times.
  const double t0 = (*rows)[0][0];
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const auto& row : *rows) {
    lo = std::min(lo, row[1]);
    hi = std::max(hi, row[1]);
    // The extremes accumulate from the sweep's start, and the first row where half their span
    // reaches the ignition voltage counts. With 570 and -556 V that is 563, enough for 562, and
    // the peak returned is 570.
    if ((hi - lo) / 2 >= in.ignitionVoltage)
      return NgspiceIgnition{(row[0] - t0) * 1e6, row[3] / 1000, std::max(hi, -lo)};
  }
  *error = QStringLiteral("the unloaded tank did not reach %1 V in ngspice within %2 us of the sweep's start")
               .arg(in.ignitionVoltage)
               .arg(((*rows).back()[0] - t0) * 1e6);
  return std::nullopt;
}

// The window and sample times are in microseconds, the resulting period in seconds.
MeasuredStretch measureStretch(const StartupResult& r, double from, double to, double bus) {
  MeasuredStretch m;
  double first = -1, last = -1;
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (std::size_t i = 1; i < r.samples.size(); ++i) {
    const auto& p = r.samples[i - 1];
    const auto& c = r.samples[i];
    // Pairs further apart than 0.051 us are left out, so no crossing is interpolated across a gap
    // in the samples.
    if (c.time < from || c.time >= to || c.time - p.time > 0.051) continue;
    lo = std::min<double>(lo, c.vr);
    hi = std::max<double>(hi, c.vr);
    // Rising crossings of half the bus mark the periods. Crossings at 10, 35 and 60 us give two
    // periods of 25 us.
    if (p.vin < bus / 2 && c.vin >= bus / 2) {
      // The crossing, interpolated between the two samples.
      const double at = p.time + (c.time - p.time) * (bus / 2 - p.vin) / (c.vin - p.vin);
      if (first < 0) first = at;
      else ++m.periods;
      last = at;
    }
  }
  // A single crossing makes no period, and m.period then keeps its initial value.
  if (m.periods > 0) m.period = (last - first) / m.periods * 1e-6;
  m.amplitude = (hi - lo) / 2;
  return m;
}

// Correlates the samples with a cosine and a sine at f (in Hz), so the phase does not matter. The
// plain sums assume evenly spaced samples.
double fundamentalAmplitude(const StartupResult& r, double from, double to, double f) {
  // A whole number of periods of f.
  const double periods = std::floor((to - from) * 1e-6 * f);
  // Over whole periods an offset and the harmonics average out. A 90 us window at 40 kHz holds 3.6
  // periods, so only 75 us are used.
  const double end = from + periods / f * 1e6;
  double a = 0, b = 0;
  int count = 0;
  for (const auto& s : r.samples) {
    if (s.time < from || s.time >= end) continue;
    const double w = 2 * M_PI * f * s.time * 1e-6;
    a += s.vr * std::cos(w);
    b += s.vr * std::sin(w);
    ++count;
  }
  // A sine of amplitude A sums to A * count / 2, hence the factor 2. A window shorter than one
  // period takes no samples and gives 0.
  return count ? 2 * std::hypot(a, b) / count : 0;
}

}  // namespace orv::headless
