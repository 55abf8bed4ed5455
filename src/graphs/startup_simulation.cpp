#include "graphs/startup_simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "catalogue/ic/target_traits.h"
#include "core/vector_state.h"
#include "graphs/startup_lanes.h"

namespace orv::graphs {

bool startsWithoutPreheat(int target) { return ic::isStartCapTarget(target); }

double sampleHundredths(double t) {
  const double x = 100.0 * t;
  // From 0 up to 2^52 adding 2^52 leaves no fraction, so the sum is x
  // rounded to a whole number as nearbyint rounds it (half to even), and
  // taking 2^52 away again is exact; every time of a run is in that range.
  // This spares the library call the step would make for each sample.
  constexpr double kWhole = 4503599627370496.0;  // 2^52
  return x >= 0 && x < kWhole ? (x + kWhole) - kWhole : std::nearbyint(x);
}

double nextSampleTime(double t) { return (sampleHundredths(t) + 5.0) / 100.0; }

namespace {

QString generationError(const QString& reason) {
  return QString::fromUtf8(kGenerationError) + QStringLiteral("¬¬") + reason;
}

// The longest run the inputs can ask for, in samples: the simulated preheat
// (or nothing) plus the whole sweep and a millisecond of run.
double longestRun(const StartupInputs& in) {
  const double sweep = startsWithoutPreheat(in.target) ? 11000.0 : in.rampTime;
  const double preheat = startsWithoutPreheat(in.target) ? in.deadTime : kPreheatSimulatedUs - in.deadTime;
  return (preheat + sweep + 1000.0) / kStepUs + 2;
}

// "The <what> must be between <lo> and <hi> <unit>" when x is not (NaN
// included), else "".
QString outside(const char* what, double x, double lo, double hi, const char* unit) {
  if (x >= lo && x <= hi) return {};
  return QStringLiteral("The %1 must be between %2 and %3 %4")
      .arg(QLatin1String(what), QString::number(lo, 'g', 6), QString::number(hi, 'g', 6), QLatin1String(unit));
}

}  // namespace

// Every input is held to a range that the 0.05 us step can follow, so that
// no step overflows or divides by zero and no time or index leaves the
// range of the integers that hold it (a preheat of 1e300 us made the
// carried-over sample index overflow). The message names the input.
QString validateStartupInputs(const StartupInputs& in) {
  const bool noPreheat = startsWithoutPreheat(in.target);
  struct Bound {
    const char* what;
    double value, lo, hi;
    const char* unit;
  };
  const Bound bounds[] = {
      // At 1 uH the 10 ohm series resistance still damps within the step.
      {"resonant inductance", in.tankL, 1e-6, 10, "H"},
      {"resonant capacitance", in.tankC, 1e-12, 1e-4, "F"},
      {"lamp resistance", in.lampR, 1e-3, 1e9, "ohm"},
      {"dead time", in.deadTime, 1e-3, 1000, "uSec"},
      {"start frequency", in.freqStart, 1e-3, 1e4, "KHz"},
      {"preheat frequency", noPreheat ? in.freqStart : in.freqPreheat, 1e-3, 1e4, "KHz"},
      {"run frequency", in.freqRun, 1e-3, 1e4, "KHz"},
      {"ignition ramp time", noPreheat ? 11000.0 : in.rampTime, 1, 1e9, "uSec"},
      {"preheat bus voltage", in.busPreheat, 0, 1e5, "V"},
      {"ignition bus voltage", in.busIgnition, 0, 1e5, "V"},
      {"run bus voltage", in.busRun, 0, 1e5, "V"},
      {"ignition voltage", in.ignitionVoltage, 1, 1e5, "V"},
      // Without preheat the time only places the unused run stage.
      {"preheat time", in.preheatTime, noPreheat ? 0.0 : kPreheatSimulatedUs, 1e9, "uSec"},
  };
  for (const Bound& b : bounds) {
    const QString why = outside(b.what, b.value, b.lo, b.hi, b.unit);
    if (!why.isEmpty()) return why;
  }
  const std::pair<const char*, double> freqs[] = {
      {"start", in.freqStart}, {"preheat", noPreheat ? in.freqStart : in.freqPreheat}, {"run", in.freqRun}};
  for (const auto& [name, f] : freqs) {
    // The slow phase of the carrier lasts T/2 - td: the dead time must be
    // shorter than half a period at every frequency of the run.
    if (2.0 * in.deadTime * 1e-6 * f * 1000.0 >= 1.0)
      return QStringLiteral("The dead time must be shorter than half the period at the %1 frequency")
          .arg(QLatin1String(name));
  }
  // The tank's fastest mode, L with C in series with the blocking
  // capacitor, must take many steps per period: beyond about 1.6 MHz the
  // explicit step grows the current without bound.
  const double series = in.tankC * kBlockingC / (in.tankC + kBlockingC);
  if (kStepUs * 1e-6 / std::sqrt(in.tankL * series) > 0.5)
    return QStringLiteral("The resonant inductance and capacitance resonate too fast for the %1 uSec step")
        .arg(kStepUs);
  if (longestRun(in) > static_cast<double>(kMaxSamples))
    return QStringLiteral("The run would take more than %1 samples; shorten the ignition ramp time")
        .arg(kMaxSamples);
  return {};
}

double initialBlockingVoltage(const StartupInputs& in) {
  return startsWithoutPreheat(in.target) ? 0.0 : in.busPreheat / 2;
}

QString stageString(int target, int stage) {
  const bool noPreheat = startsWithoutPreheat(target);
  switch (stage) {
    case 0: return noPreheat ? QStringLiteral("INVALID") : QStringLiteral("Preheat");
    case 1: return noPreheat ? QStringLiteral("Frequency Sweep") : QStringLiteral("Ignition");
    case 2: return QStringLiteral("Run");
    default: return QStringLiteral("Unknown");
  }
}

namespace {

constexpr double kReachMargin = lanes::kCarrierReachMargin;

using lanes::kBlockingVoltsPerAmp;
using lanes::kNodeVoltsPerAmp;
static_assert(kNodeVoltsPerAmp == kStepUs * 1e-6 / 2 / kNodeC);
static_assert(kBlockingVoltsPerAmp == kStepUs * 1e-6 / 2 / kBlockingC);

// The state of a step, in double precision like the integration; the
// samples keep it in single precision (and the preheat's end continues
// from one, which moves the run by far less than the step's own error).
struct State {
  double time = 0, carrierSlope = 0, carrier = 0, gateLevel = 0, nodeUnclamped = 0, vin = 0, il = 0, vcdc = 0,
         ir = 0, vr = 0, vseries = 0, freqKHz = 0;
  std::int32_t stage = 0;
  // Field by field: copied whole, the struct became a string move that
  // stalled every step.
  void copyFrom(const State& x) {
    time = x.time, carrierSlope = x.carrierSlope, carrier = x.carrier, gateLevel = x.gateLevel;
    nodeUnclamped = x.nodeUnclamped, vin = x.vin, il = x.il, vcdc = x.vcdc, ir = x.ir, vr = x.vr;
    vseries = x.vseries, freqKHz = x.freqKHz, stage = x.stage;
  }
};

RunPeaks higher(const RunPeaks& p, float il, float vr) {
  return {std::max(p.chokeA, std::abs(double(il))), std::max(p.capacitorV, std::abs(double(vr)))};
}

TimeDomainSample stored(const State& x) {
  auto f = [](double v) { return static_cast<float>(v); };
  return {x.time,    f(x.carrierSlope), f(x.carrier), f(x.gateLevel), f(x.nodeUnclamped), f(x.vin), f(x.il),
          f(x.vcdc), f(x.ir),           f(x.vr),      f(x.vseries),   f(x.freqKHz),       x.stage};
}

State restored(const TimeDomainSample& x) {
  return {x.time, x.carrierSlope, x.carrier, x.gateLevel, x.nodeUnclamped, x.vin,    x.il,
          x.vcdc, x.ir,           x.vr,      x.vseries,   x.freqKHz,       x.stage};
}

// One run's working state; the results are moved out at the end.
class Run {
 public:
  // keepSamples false: only the preheat's samples are kept (its end
  // continues from them); the peaks of the run are gathered as it goes.
  Run(const StartupInputs& in, const StartupProgress& progress, bool keepSamples = true)
      : in_(in),
        progress_(progress),
        keepSamples_(keepSamples),
        noPreheat_(startsWithoutPreheat(in.target)) {}
  // The whole run, step after step.
  StartupResult go() {
    if (begin())
      while (advance()) {
      }
    return finish();
  }
  // The run in three parts, so that several runs can step side by side:
  // begin() sets it up (false: it has ended already, its inputs refused),
  // advance() takes one step (false: it has ended, finished, failed or
  // cancelled), finish() gives the result.
  // reserve: room for every sample the run keeps, at once (false: the
  // vector grows as they come; a run whose preheat the lanes step keeps one).
  bool begin(bool reserve = true);
  bool advance();
  StartupResult finish();
  // The peaks of the samples a full run would have kept; valid after
  // finish().
  const RunPeaks& peaks() const { return peaks_; }
  // Where the lanes step the preheat: the run after the first step of its
  // preheat, for the lanes to step to the preheat's end; back from them,
  // its end and the first step of the sweep (false: the run has ended).
  lanes::SweepRun toLanesPreheat(lanes::BlockPoint* points, std::int64_t capacity);
  bool fromLanesPreheat(const lanes::SweepRun& s);
  bool inPreheat() const { return stage_ == 0; }
  bool continueAfterPreheat();
  // The run for the lanes to go on with, and back from them at its end.
  lanes::SweepRun toLanes();
  void fromLanes(const lanes::SweepRun& s);

 private:
  bool stageRules(State& c, std::int64_t n);
  struct CarrierStep {
    double u;     // the carrier, 0 .. 1 of the bus
    bool rising;  // the gate is high
    bool fast;    // in the dead time
  };
  CarrierStep advanceCarrier(double u, bool rising, double slow) const;
  // kept: the step's sample is kept, with the carrier's slope (a step
  // whose sample is not kept leaves it at 0, and so does a run that keeps
  // only the preheat's samples to continue from them: nothing of a step
  // reads the slope).
  void step(State& c, const State& p, std::int64_t n, bool kept);
  bool repeatSearch(const State& c, const State& p, std::int64_t n);
  bool preheatEnd(State& c, State& p, std::int64_t& n);
  // The sample of the preheat's step i (from the block's start on): the
  // run's own, or stepped again from the lanes' point before it.
  TimeDomainSample preheatSample(std::int64_t i);
  TimeDomainSample stepAgain(const lanes::BlockPoint& from, std::int64_t i);
  void buildEnvelope();
  // Ends the run with the failure; false, for advance() to return.
  bool fail(const QString& reason, bool criticalStop = false);

  const StartupInputs& in_;
  const StartupProgress& progress_;
  const bool keepSamples_;
  const bool noPreheat_;
  // The quotients every step takes that hold for the whole run (set once
  // the inputs are valid), and those that hold while the bus, the
  // frequency or the lamp's resistance do (the preheat after its first
  // millisecond, the run after the sweep; the lamp but for the first
  // 100 us of the run). The step multiplies by them instead of dividing:
  // a run's 250,000 steps are one chain, and each division on it took as
  // long as several of the step's other operations (the peaks' run of the
  // default design 5.45 ms with them, 4.1 ms without). The product is the
  // quotient within a rounding, far below the step's own error.
  double lampK_ = 0;     // the step over twice C, for the lamp side
  double fastPerS_ = 0;  // the carrier's fractions per s in the dead time
  double ampsPerVolt_ = 0;  // the inductor's change of current per step and volt
  double sweepPerUs_ = 0, preheatSweepPerUs_ = 0;  // the frequency's fall, kHz per us
  double lampSideR_ = -1, lampSide_ = 0;  // 1 / (R + lampK) and the R it is for
  // Each with the bus or the frequency it holds for (none at first: the
  // bus is 0 or more and the frequency above 0).
  struct Slopes {
    double slowHz = -1, slow = 0;         // the carrier's fractions per s outside the dead time
    double saV = -1, saHz = -1, sa = 0;   // the carrier's V per ns outside the dead time
    double sbV = -1, sb = 0;              // and in it
  };
  Slopes slopes_;
  double slowPerS(double hz);
  double shownSlope(double v, double hz, bool fast);
  StartupResult r_;
  RunPeaks peaks_;
  int stage_ = 0;
  double busNow_ = 0, lampRNow_ = kUnignitedLampR;
  double carrierBus_ = 0;  // the bus of the step that set the previous carrier
  bool rangeOpen_ = false;
  double vrMin_ = 0, vrMax_ = 0;
  bool crossingFound_ = false;
  float reference_ = 0, best_ = -1;
  // The stepping: the step under way (c) and the one before it (p).
  State p_{}, c_{};
  std::int64_t n_ = 0;
  double hundredths_ = 0;
  bool cancelled_ = false, failed_ = false;
  bool firstSweepIndexSet_ = false;
  // Where the lanes stepped the preheat: what they kept of its window
  // (none: the run's own samples, from step 0).
  const lanes::SweepRun* laneWindow_ = nullptr;
};

bool Run::fail(const QString& reason, bool criticalStop) {
  r_.status = StartupResult::Status::Failed;
  r_.criticalStop = criticalStop;
  r_.message = criticalStop ? reason : generationError(reason);
  r_.duration = -1;
  failed_ = true;
  return false;
}

bool Run::stageRules(State& c, std::int64_t n) {
  const double t = c.time;
  double f = c.freqKHz;
  const double s1 = r_.stages[1].startTime, s2 = r_.stages[2].startTime;
  const bool noPreheat = noPreheat_;
  auto sweep = [&] {
    if (t < s1) return;
    if (noPreheat)
      f = t <= s1 + 11000 ? in_.freqStart - sweepPerUs_ * (t - s1) : in_.freqRun;
    else
      f = t <= s1 + in_.rampTime ? in_.freqPreheat - sweepPerUs_ * (t - s1) : in_.freqRun;
  };
  if (stage_ == 0) {
    f = t <= 1000 ? in_.freqStart - preheatSweepPerUs_ * t : in_.freqPreheat;
  } else if (stage_ == 1) {
    busNow_ = in_.busIgnition;
    sweep();
    // The lamp voltage of the previous step widens the range of the sweep.
    if (!rangeOpen_) {
      vrMin_ = vrMax_ = c.vr;
      rangeOpen_ = true;
    } else {
      vrMin_ = std::min(vrMin_, c.vr);
      vrMax_ = std::max(vrMax_, c.vr);
    }
    if ((vrMax_ - vrMin_) / 2 >= in_.ignitionVoltage) {
      r_.stages[1].endIndex = n - 1;
      r_.stages[1].endTime = t;
      r_.stages[2].startIndex = n;
      r_.stages[2].startTime = t;
      r_.stages[2].endTime = s1 + (noPreheat ? 11000.0 : in_.rampTime) + 1000;
      busNow_ = in_.busRun;
      stage_ = 2;
      r_.ignited = true;
    }
  } else {
    busNow_ = in_.busRun;
    sweep();
    lampRNow_ = t <= s2 + 100 ? kUnignitedLampR + (in_.lampR - kUnignitedLampR) * (t - s2) / 100 : in_.lampR;
  }
  c.freqKHz = f;
  return true;
}

// The timing carrier over one step of kStepUs, in fractions of the bus: it
// rises while the gate is high and falls while it is low, covering the half
// nearest its turning point at 0 or 1 in the dead time td and the other half
// in T/2 - td. The step is followed segment by segment, so that a step which
// crosses the middle or a turning point spends only its remainder on the
// next segment. Stepping whole steps on one slope instead overshoots the
// middle by up to one fast step and switches 2 to 3 % faster than commanded.
Run::CarrierStep Run::advanceCarrier(double u, bool rising, double slow) const {
  const double fast = fastPerS_;  // fractions per s
  double left = kStepUs * 1e-6;
  bool onFast = false;
  // At most four segments fit a step: a half period lasts at least a step.
  for (int segment = 0; segment < 8 && left > 0; ++segment) {
    onFast = rising ? u < 0.5 : u > 0.5;
    const double slope = onFast ? fast : slow;
    const double target = onFast ? 0.5 : (rising ? 1.0 : 0.0);
    const double distance = std::fabs(target - u);
    // Most steps end inside the segment: a distance beyond the step's reach
    // by far more than the rounding of either side ends it without the
    // division, which then decides the same way (both slopes are positive
    // and finite).
    const bool beyond = distance > slope * left * (1 + kReachMargin);
    const double need = beyond ? 0.0 : distance / slope;
    if (beyond || need > left) {
      u += (rising ? slope : -slope) * left;
      break;
    }
    left -= need;
    u = target;
    if (!onFast) rising = !rising;  // a turning point: the gate changes
  }
  onFast = rising ? u < 0.5 : u > 0.5;
  return {u, rising, onFast};
}

// Validated: 0 < 2 td F < 1 and td > 0, so every slope is finite and both
// phases of the carrier have a positive duration.
double Run::slowPerS(double hz) {
  Slopes& s = slopes_;
  // 0.5 / (0.5 / f - td), with one division on the sweep's chain instead of two.
  if (hz != s.slowHz) s.slowHz = hz, s.slow = 0.5 * hz / (0.5 - in_.deadTime * 1e-6 * hz);
  return s.slow;
}

// The carrier's slope as a sample shows it; nothing of the step uses it.
double Run::shownSlope(double v, double hz, bool fast) {
  Slopes& s = slopes_;
  const double td = in_.deadTime;
  if (fast) {
    if (v != s.sbV) s.sbV = v, s.sb = v * 1e-9 / (2.0 * td * 1e-6);
    return s.sb;
  }
  if (v != s.saV || hz != s.saHz) s.saV = v, s.saHz = hz, s.sa = v * hz * 1e-9 / (1.0 - 2.0 * td * 1e-6 * hz);
  return s.sa;
}

void Run::step(State& c, const State& p, std::int64_t n, bool kept) {
  const double v = busNow_;
  const double hz = 1000.0 * c.freqKHz;
  if (n == 0) {
    c.carrierSlope = kept && keepSamples_ ? shownSlope(v, hz, false) : 0;
    c.carrier = 200;
    c.gateLevel = v;
    c.nodeUnclamped = v;
    c.vin = v;
    c.il = 0;
    c.vseries = 0;
  } else {
    // The carrier as a fraction of the bus of the step that set it, so that
    // a change of bus voltage keeps its phase.
    const double pv = carrierBus_;
    const bool wasRising = !(pv > 0) || p.gateLevel > 0;
    const double u = pv > 0 ? std::clamp(p.carrier / pv, 0.0, 1.0) : 0.0;
    const CarrierStep k = v > 0 ? advanceCarrier(u, wasRising, slowPerS(hz)) : CarrierStep{u, wasRising, false};
    c.carrierSlope = kept && keepSamples_ ? shownSlope(v, hz, k.fast) : 0;
    c.carrier = k.u * v;
    c.gateLevel = k.rising ? v : 0;
    c.il = p.il + (p.vin - p.vseries - p.vcdc - p.vr) * ampsPerVolt_;
    c.vseries = kSeriesR * c.il;
    // Outside the dead time one switch conducts and holds the node.
    const bool conducts = v > 0 && !k.fast && k.u != 0.5;
    c.nodeUnclamped = conducts ? c.gateLevel : p.nodeUnclamped - (c.il + p.il) * kNodeVoltsPerAmp;
    c.vin = std::clamp(c.nodeUnclamped, 0.0, v);
  }
  carrierBus_ = v;
  c.vcdc = p.vcdc + (c.il + p.il) * kBlockingVoltsPerAmp;
  const double k = lampK_;
  if (lampRNow_ != lampSideR_) lampSideR_ = lampRNow_, lampSide_ = 1.0 / (lampRNow_ + k);
  c.ir = (p.vr + k * (c.il + p.il - p.ir)) * lampSide_;
  c.vr = c.ir * lampRNow_;
}

bool Run::repeatSearch(const State& c, const State& p, std::int64_t n) {
  // With a preheat, the block is that of the preheat: a sweep that starts at
  // 2100 us must not move it.
  if (c.time < kRepeatWindowStartUs || (stage_ != 0 && !noPreheat_)) return true;
  if (c.time > kPreheatSimulatedUs) return crossingFound_;
  if (!(p.il < 0 && c.il >= 0)) return true;
  const float here = static_cast<float>(c.il - c.vr);
  if (!crossingFound_) {
    crossingFound_ = true;
    r_.repeatStartIndex = n;
    reference_ = here;
    best_ = -1;
    return true;
  }
  const float d = std::fabs(reference_ - here);
  if (best_ < 0 || d < best_) {
    r_.repeatEndIndex = n;
    r_.hasRepeatBlock = true;
    best_ = d;
  }
  return true;
}

// At the end of the simulated preheat: continue from the point of the
// repeat block that matches the phase at the real preheat end.
bool Run::preheatEnd(State& c, State& p, std::int64_t& n) {
  const std::int64_t rsi = r_.repeatStartIndex, rei = r_.repeatEndIndex;
  if (!r_.hasRepeatBlock || rei <= rsi) return false;
  // The lanes keep the block's start as the first of their points.
  if (laneWindow_ && (laneWindow_->pointCount < 1 || laneWindow_->points[0].n != rsi)) return false;
  const double s1 = r_.stages[1].startTime;
  const std::int64_t width = rei - rsi;
  // Taken while the run is still in its preheat, by whose rules the lanes'
  // points are stepped again.
  std::int64_t m = static_cast<std::int64_t>(std::nearbyint((s1 - preheatSample(rsi).time) / kStepUs));
  m = rsi + (m - rsi) % width;
  if (m < rsi) m += width;  // a preheat end before the block: the same phase, one block on
  std::int64_t j = m - 1 < rsi ? rei - 1 : m - 1;
  c = restored(preheatSample(m));
  c.time = s1;
  p = restored(preheatSample(j));
  p.time = s1 - kStepUs;
  n = rei + 1;
  stage_ = 1;
  r_.stages[0].endIndex = rei;
  r_.stages[1].startIndex = rei + 1;
  r_.stages[2].endTime = s1 + in_.rampTime;
  if (const lanes::SweepRun* w = laneWindow_) {
    // The window's samples up to the block's end count towards the peaks,
    // as the run's own would after the cut below: the largest of them,
    // rounded as a sample keeps it (rounding keeps their order).
    peaks_ = higher(peaks_, static_cast<float>(w->blockPeakChokeA), static_cast<float>(w->blockPeakCapacitorV));
  } else {
    r_.samples.resize(static_cast<std::size_t>(n));
  }
  return true;
}

TimeDomainSample Run::preheatSample(std::int64_t i) {
  const lanes::SweepRun* const w = laneWindow_;
  if (!w) return r_.samples[static_cast<std::size_t>(i)];
  // The last point at or before the step; the first is the block's start,
  // which no step asked for precedes.
  std::int64_t k = w->pointCount - 1;
  while (k > 0 && w->points[k].n > i) --k;
  return stepAgain(w->points[k], i);
}

// The preheat's steps after the point up to step i, as the lanes took them
// (the very operations; the lanes' tests hold them to it), for the sample
// step i would have kept: a period of the preheat or two. The lanes kept
// every sample of the window before, for the two the end reads, and their
// preheat's steps took more than twice as long as without.
TimeDomainSample Run::stepAgain(const lanes::BlockPoint& from, std::int64_t i) {
  State c;
  c.time = from.stepTime;
  c.freqKHz = from.freqKHz, c.carrier = from.carrier, c.gateLevel = from.gateLevel;
  c.nodeUnclamped = from.nodeUnclamped, c.vin = from.vin, c.il = from.il, c.vcdc = from.vcdc;
  c.ir = from.ir, c.vr = from.vr, c.vseries = from.vseries;
  c.stage = stage_;  // the preheat's
  // The carrier's bus is the run's own again afterwards: the lanes left it.
  const double bus = carrierBus_;
  carrierBus_ = from.carrierBus;
  State p;
  double next = from.time, hundredths = from.hundredths;
  for (std::int64_t n = from.n + 1; n <= i; ++n) {
    p.copyFrom(c);
    c.time = next;
    stageRules(c, n);
    step(c, p, n, true);
    c.stage = stage_;
    next = (hundredths + 5.0) / 100.0;
    hundredths += 5.0;
  }
  carrierBus_ = bus;
  return stored(c);
}

void Run::buildEnvelope() {
  const auto& s = r_.samples;
  const std::size_t n = s.size();
  r_.envelope.assign(n / kEnvelopeStride + 1, SampleEnvelope{});
  if (n < static_cast<std::size_t>(kEnvelopeWindow)) return;
  // Each window is 16 whole blocks of the stride: the extremes of every
  // block first, then of 16 consecutive blocks.
  struct Extremes {
    float ilMax, ilMin, irMax, irMin, vrMax, vrMin, vinMax, vinMin;
  };
  const std::size_t blocks = n / kEnvelopeStride;
  std::vector<Extremes> b(blocks);
  for (std::size_t k = 0; k < blocks; ++k) {
    const TimeDomainSample& f = s[k * kEnvelopeStride];
    Extremes e{f.il, f.il, f.ir, f.ir, f.vr, f.vr, f.vin, f.vin};
    for (std::size_t i = k * kEnvelopeStride + 1; i < (k + 1) * kEnvelopeStride; ++i) {
      const TimeDomainSample& x = s[i];
      e.ilMax = std::max(e.ilMax, x.il), e.ilMin = std::min(e.ilMin, x.il);
      e.irMax = std::max(e.irMax, x.ir), e.irMin = std::min(e.irMin, x.ir);
      e.vrMax = std::max(e.vrMax, x.vr), e.vrMin = std::min(e.vrMin, x.vr);
      e.vinMax = std::max(e.vinMax, x.vin), e.vinMin = std::min(e.vinMin, x.vin);
    }
    b[k] = e;
  }
  constexpr std::size_t perWindow = kEnvelopeWindow / kEnvelopeStride;
  for (std::size_t k = 0; k * kEnvelopeStride + kEnvelopeWindow <= n; ++k) {
    Extremes e = b[k];
    for (std::size_t q = k + 1; q < k + perWindow; ++q) {
      e.ilMax = std::max(e.ilMax, b[q].ilMax), e.ilMin = std::min(e.ilMin, b[q].ilMin);
      e.irMax = std::max(e.irMax, b[q].irMax), e.irMin = std::min(e.irMin, b[q].irMin);
      e.vrMax = std::max(e.vrMax, b[q].vrMax), e.vrMin = std::min(e.vrMin, b[q].vrMin);
      e.vinMax = std::max(e.vinMax, b[q].vinMax), e.vinMin = std::min(e.vinMin, b[q].vinMin);
    }
    SampleEnvelope& out = r_.envelope[k];
    out.max = out.min = s[k * kEnvelopeStride];
    out.max.il = e.ilMax, out.min.il = e.ilMin;
    out.max.ir = e.irMax, out.min.ir = e.irMin;
    out.max.vr = e.vrMax, out.min.vr = e.vrMin;
    out.max.vin = e.vinMax, out.min.vin = e.vinMin;
  }
}

bool Run::begin(bool reserve) {
  r_.target = in_.target;
  const QString invalid = validateStartupInputs(in_);
  if (!invalid.isEmpty()) return fail(invalid);
  lampK_ = kStepUs * 1e-6 / (2 * in_.tankC);
  ampsPerVolt_ = kStepUs * 1e-6 / in_.tankL;
  const double sweep = noPreheat_ ? 11000.0 : in_.rampTime;
  sweepPerUs_ = ((noPreheat_ ? in_.freqStart : in_.freqPreheat) - in_.freqRun) / sweep;
  preheatSweepPerUs_ = (in_.freqStart - in_.freqPreheat) / 1000;
  fastPerS_ = 0.5 / (in_.deadTime * 1e-6);

  const bool noPreheat = noPreheat_;
  // The stage table; every index starts at zero in every run.
  if (noPreheat) {
    r_.stages[0] = {0, 0, 0, 0};
    r_.stages[1] = {in_.deadTime, in_.deadTime + 9999, 0, 0};
    // Without ignition the run ends with the sweep.
    r_.stages[2] = {in_.preheatTime + 9999, in_.deadTime + 11000, 0, 0};
  } else {
    r_.stages[0] = {in_.deadTime, kPreheatSimulatedUs, 0, 0};
    r_.stages[1] = {in_.preheatTime, in_.preheatTime + 9999, 0, 0};
    r_.stages[2] = {in_.preheatTime + 9999, in_.preheatTime + 9999, 0, 0};
  }
  stage_ = noPreheat ? 1 : 0;
  if (reserve)
    r_.samples.reserve(static_cast<std::size_t>(keepSamples_ ? longestRun(in_) : kPreheatSimulatedUs / kStepUs + 2));

  p_ = State{};
  c_ = State{};
  p_.vcdc = initialBlockingVoltage(in_);
  c_.time = r_.stages[0].startTime + kStepUs;
  c_.freqKHz = in_.freqStart;
  lampRNow_ = kUnignitedLampR;
  busNow_ = in_.busPreheat;
  n_ = 0;
  firstSweepIndexSet_ = !noPreheat;
  // The time of each sample is nextSampleTime of the last, (W + 5) / 100
  // with W the last time in hundredths rounded half to even. For a time
  // that it gave, W is the previous W + 5 exactly (100 (W + 5) / 100 is
  // within (W + 5) 2^-52 of W + 5, far below a half, at every time a run
  // reaches), so the run carries W as a whole number and steps it by 5:
  // the same times, without each step's time waiting on the division of
  // the step before it.
  hundredths_ = sampleHundredths(c_.time);
  // The steps below are scalar SSE, which runs at a third of its speed
  // while the upper halves of the vector registers are in use.
  clearUpperVectorState();
  return true;
}

bool Run::advance() {
  State& c = c_;
  State& p = p_;
  std::int64_t& n = n_;
  if (!(c.time < r_.stages[2].endTime)) return false;
  if (progress_ && (n & 4095) == 4095 && progress_()) {
    cancelled_ = true;
    return false;
  }
  if (n >= kMaxSamples) return fail(QStringLiteral("The run exceeded %1 samples").arg(kMaxSamples));
  stageRules(c, n);
  // The preheat's samples are kept in either mode: its end continues
  // from them, and drops those after the repeat block, which the peaks
  // then leave out as the stored run does.
  const bool kept = keepSamples_ || stage_ == 0;
  step(c, p, n, kept);
  c.stage = stage_;
  const auto f = [](double x) { return static_cast<float>(x); };
  const float il = f(c.il), vr = f(c.vr);
  // Checked as stored: a value beyond the range of a float is an overflow
  // as much as inf is.
  if (!std::isfinite(il) || !std::isfinite(vr) || !std::isfinite(f(c.ir)) || !std::isfinite(f(c.nodeUnclamped)) ||
      !std::isfinite(f(c.vcdc)) || !std::isfinite(f(c.carrier)))
    return fail(QStringLiteral("Overflow at %1 uSec").arg(c.time));
  if (kept)
    r_.samples.push_back(stored(c));
  else
    peaks_ = higher(peaks_, il, vr);
  if (!firstSweepIndexSet_ && c.time >= r_.stages[1].startTime) {
    r_.stages[1].startIndex = n;
    firstSweepIndexSet_ = true;
  }
  if (!repeatSearch(c, p, n)) return fail(QString::fromUtf8(kNoCrossingStop), true);
  ++n;
  p.copyFrom(c);
  c.time = (hundredths_ + 5.0) / 100.0;
  hundredths_ += 5.0;
  if (stage_ == 0 && c.time >= r_.stages[0].endTime) return continueAfterPreheat();
  return true;
}

bool Run::continueAfterPreheat() {
  if (!preheatEnd(c_, p_, n_)) return fail(QStringLiteral("Failed to find preheat repeat block"));
  hundredths_ = sampleHundredths(c_.time);
  return true;
}

lanes::SweepRun Run::toLanesPreheat(lanes::BlockPoint* points, std::int64_t capacity) {
  lanes::SweepRun s = toLanes();
  s.preheating = true;
  s.freqStart = in_.freqStart, s.preheatSweepPerUs = preheatSweepPerUs_, s.busPreheat = in_.busPreheat;
  s.points = points;
  s.pointCapacity = capacity;
  s.crossingFound = crossingFound_;
  return s;
}

bool Run::fromLanesPreheat(const lanes::SweepRun& s) {
  if (s.end != lanes::SweepRun::End::PreheatEnd) {
    fromLanes(s);
    return false;
  }
  peaks_ = {s.peakChokeA, s.peakCapacitorV};
  carrierBus_ = s.carrierBus;
  n_ = s.n;
  laneWindow_ = &s;
  crossingFound_ = s.crossingFound;
  r_.repeatStartIndex = s.repeatStart, r_.repeatEndIndex = s.repeatEnd, r_.hasRepeatBlock = s.hasRepeat;
  // Continued from two samples of the block, then a step from them: from
  // there on every step starts from the one before it alone, as the lanes
  // step it.
  const bool on = continueAfterPreheat() && advance();
  laneWindow_ = nullptr;  // the lanes' run is the caller's
  return on;
}

lanes::SweepRun Run::toLanes() {
  // The preheat's samples count towards the peaks as they would at the end.
  for (const TimeDomainSample& x : r_.samples) peaks_ = higher(peaks_, x.il, x.vr);
  r_.samples = SampleVector();
  lanes::SweepRun s;
  s.noPreheat = noPreheat_;
  s.ampsPerVolt = ampsPerVolt_, s.lampK = lampK_, s.fastPerS = fastPerS_, s.deadTime = in_.deadTime;
  s.freqFrom = noPreheat_ ? in_.freqStart : in_.freqPreheat;
  s.freqRun = in_.freqRun;
  s.ramp = noPreheat_ ? 11000.0 : in_.rampTime;
  s.sweepPerUs = sweepPerUs_;
  s.sweepStart = r_.stages[1].startTime;
  s.busIgnition = in_.busIgnition, s.busRun = in_.busRun, s.ignitionVoltage = in_.ignitionVoltage;
  s.lampR = in_.lampR;
  const State& c = c_;
  s.time = c.time, s.hundredths = hundredths_;
  s.freqKHz = c.freqKHz, s.carrier = c.carrier, s.gateLevel = c.gateLevel, s.nodeUnclamped = c.nodeUnclamped;
  s.vin = c.vin, s.il = c.il, s.vcdc = c.vcdc, s.ir = c.ir, s.vr = c.vr, s.vseries = c.vseries;
  s.carrierBus = carrierBus_, s.lampRNow = lampRNow_;
  // The step before took the lamp side's quotient for this resistance.
  s.lampSide = lampSide_;
  s.vrMin = vrMin_, s.vrMax = vrMax_, s.rangeOpen = rangeOpen_;
  s.running = stage_ == 2;
  s.runStart = r_.stages[2].startTime, s.endTime = r_.stages[2].endTime;
  s.crossingFound = crossingFound_;
  s.n = n_;
  s.peakChokeA = peaks_.chokeA, s.peakCapacitorV = peaks_.capacitorV;
  return s;
}

void Run::fromLanes(const lanes::SweepRun& s) {
  n_ = s.n;
  peaks_ = {s.peakChokeA, s.peakCapacitorV};
  r_.ignited = s.running;
  r_.stages[2].endTime = s.endTime;
  if (s.running) stage_ = 2;
  switch (s.end) {
    case lanes::SweepRun::End::Finished:
    case lanes::SweepRun::End::PreheatEnd: break;
    case lanes::SweepRun::End::TooLong: fail(QStringLiteral("The run exceeded %1 samples").arg(kMaxSamples)); break;
    case lanes::SweepRun::End::Overflow: fail(QStringLiteral("Overflow at %1 uSec").arg(s.failedAt)); break;
    case lanes::SweepRun::End::NoCrossing: fail(QString::fromUtf8(kNoCrossingStop), true); break;
  }
}

StartupResult Run::finish() {
  if (failed_) return std::move(r_);
  r_.stages[2].endIndex = n_ - 1;
  for (const TimeDomainSample& x : r_.samples) peaks_ = higher(peaks_, x.il, x.vr);
  if (keepSamples_) buildEnvelope();
  if (cancelled_) {
    r_.status = StartupResult::Status::Cancelled;
    r_.duration = -1;
  } else {
    r_.status = StartupResult::Status::Ok;
    r_.duration = r_.stages[2].endTime - r_.stages[0].startTime;
  }
  return std::move(r_);
}

}  // namespace

StartupResult simulateStartup(const StartupInputs& in, const StartupProgress& progress) {
  return Run(in, progress).go();
}

RunPeaks peaksOf(const StartupResult& r) {
  RunPeaks p;
  for (const TimeDomainSample& x : r.samples) p = higher(p, x.il, x.vr);
  return p;
}

StartupPeaksResult simulateStartupPeaks(const StartupInputs& in) {
  const StartupProgress none;  // the run keeps a reference to it
  Run run(in, none, false);
  const StartupResult r = run.go();
  return {r.status, r.message, r.criticalStop, r.ignited, run.peaks()};
}

std::vector<StartupPeaksResult> simulateStartupPeaksTogether(const std::vector<StartupInputs>& ins,
                                                             lanes::StepToEnd stepToEnd) {
  const StartupProgress none;
  std::vector<std::unique_ptr<Run>> runs;
  runs.reserve(ins.size());
  // The first step of each run on its own (it starts from nothing); then
  // the preheats in the lanes, each to its end, which continues on its own
  // from two samples stepped again from the lanes' points; then the sweeps
  // and runs.
  std::vector<lanes::SweepRun> preheats, sweeps;
  preheats.reserve(ins.size());
  sweeps.reserve(ins.size());
  std::vector<Run*> preheating, swept;
  // The points of the preheats' windows, one run's after the other's in a
  // block left as it is given (every point a run reads there a lane wrote
  // first), as a worker takes and gives back one at every batch. A window
  // holds a rising zero of the current in each period: 256 of them hold
  // every period of a preheat up to 420 kHz, and past them the run steps
  // again from the last (a step it needs is never before the first).
  constexpr std::int64_t kPoints = 256;
  struct Points {
    std::size_t bytes;
    lanes::BlockPoint* at;
    explicit Points(std::size_t runs)
        : bytes(runs * kPoints * sizeof(lanes::BlockPoint)),
          at(static_cast<lanes::BlockPoint*>(sample_storage::takeFromStore(bytes))) {}
    ~Points() { sample_storage::give(at, bytes); }
    Points(const Points&) = delete;
    Points& operator=(const Points&) = delete;
  } points(std::max<std::size_t>(ins.size(), 1));
  for (const StartupInputs& in : ins) {
    runs.push_back(std::make_unique<Run>(in, none, false));
    Run& run = *runs.back();
    if (!run.begin(false) || !run.advance()) continue;
    if (run.inPreheat())
      preheats.push_back(run.toLanesPreheat(points.at + preheats.size() * kPoints, kPoints)),
          preheating.push_back(&run);
    else
      sweeps.push_back(run.toLanes()), swept.push_back(&run);
  }
  const lanes::StepToEnd step = stepToEnd ? stepToEnd : &lanes::stepToEnd;
  const auto stepAll = [step](std::vector<lanes::SweepRun>& all) {
    std::vector<lanes::SweepRun*> order;
    order.reserve(all.size());
    for (lanes::SweepRun& s : all) order.push_back(&s);
    step(order);
  };
  stepAll(preheats);
  for (std::size_t i = 0; i < preheating.size(); ++i)
    if (preheating[i]->fromLanesPreheat(preheats[i]))
      sweeps.push_back(preheating[i]->toLanes()), swept.push_back(preheating[i]);
  stepAll(sweeps);
  for (std::size_t i = 0; i < swept.size(); ++i) swept[i]->fromLanes(sweeps[i]);
  std::vector<StartupPeaksResult> out;
  out.reserve(runs.size());
  for (const std::unique_ptr<Run>& run : runs) {
    const StartupResult r = run->finish();
    out.push_back({r.status, r.message, r.criticalStop, r.ignited, run->peaks()});
  }
  return out;
}

bool prepareSampleStorage() {
  StartupInputs longest;
  longest.rampTime = 11000;
  return sample_storage::prepare(static_cast<std::size_t>(longestRun(longest)) * sizeof(TimeDomainSample));
}

std::int64_t StartupResult::findItemNo(double t, bool shortTimeline) const {
  if (samples.empty()) return 0;
  const auto count = static_cast<std::int64_t>(samples.size());
  double estimate = std::floor((t - samples.front().time) / kStepUs);
  if (!(estimate >= 0)) estimate = 0;
  if (estimate > static_cast<double>(count - 1)) estimate = static_cast<double>(count - 1);
  std::int64_t i = static_cast<std::int64_t>(estimate);
  if (!hasRepeatBlock || repeatEndIndex >= count || repeatEndIndex <= repeatStartIndex) return i;
  const double repeatEnd = samples[static_cast<std::size_t>(repeatEndIndex)].time;
  if (t < repeatEnd || startsWithoutPreheat(target)) {
    if (startsWithoutPreheat(target) && t >= stages[1].startTime) {
      const double j = std::floor((t - stages[1].startTime) / kStepUs + static_cast<double>(stages[1].startIndex));
      return static_cast<std::int64_t>(std::clamp(j, 0.0, static_cast<double>(count - 1)));
    }
    return i;
  }
  const double s1 = stages[1].startTime;
  if (shortTimeline && t < s1) t += s1 - repeatEnd;
  if (t < s1) {
    // Inside the preheat that is not simulated: the same phase of the block.
    const double raw = std::floor((t - samples.front().time) / kStepUs);
    const std::int64_t width = repeatEndIndex - repeatStartIndex;
    const auto k = static_cast<std::int64_t>(raw);
    std::int64_t m = repeatStartIndex + (k - repeatStartIndex) % width;
    if (m < repeatStartIndex) m += width;
    return m;
  }
  const double j = std::floor((t - s1) / kStepUs + static_cast<double>(stages[1].startIndex));
  return static_cast<std::int64_t>(std::min(j, static_cast<double>(count - 1)));
}

double StartupResult::durationBetweenRepeatEndAndIgnition() const {
  if (startsWithoutPreheat(target) || !hasRepeatBlock || repeatEndIndex >= static_cast<std::int64_t>(samples.size()))
    return 0;
  return stages[1].startTime - samples[static_cast<std::size_t>(repeatEndIndex)].time;
}

double StartupResult::stageTime(int stage, bool start) const {
  if (stage < 0 || stage > 3) return 0;
  return start ? stages[static_cast<std::size_t>(stage)].startTime : stages[static_cast<std::size_t>(stage)].endTime;
}

}  // namespace orv::graphs
