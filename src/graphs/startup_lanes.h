#pragma once
// Several start-ups at once, one in each lane of the processor's vector
// registers.
//
// A run's steps form one chain, each waiting on the one before it (and on
// the divisions in it): one run leaves most of the processor's units idle
// most of the time. Stepped side by side in the lanes of one vector,
// eight runs take about as long as one run alone. Each lane does
// the very operations, in the same order and precision, that the run's
// own step does, so a run gives the same figures to the bit in a lane as
// alone; the runs' tests hold both to that.
//
// A run's first step, the preheat's end (which continues from two samples
// of the preheat's repeat block) and the step after it are the run's own;
// the lanes step the preheat up to its end, keeping what the end needs of
// its window, and the sweep and run after it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphs/startup_simulation.h"

namespace orv::graphs::lanes {

// How far beyond the step's reach, relative to it, a carrier segment must
// end for the step to stay on it without dividing: well above the 2^-52 by
// which a rounded product or quotient can stray.
inline constexpr double kCarrierReachMargin = 1e-12;

// The node's and the blocking capacitor's change of voltage per step and
// ampere of the mean current over the step (the step is 0.05 us, the node
// 1 nF and the blocking capacitor 100 nF).
inline constexpr double kNodeVoltsPerAmp = 0.05 * 1e-6 / 2 / 1e-9;
inline constexpr double kBlockingVoltsPerAmp = 0.05 * 1e-6 / 2 / 1e-7;

// The state after a step of the preheat's window at a rising zero of the
// choke's current: the step's index and time, and what the next step
// starts from. The run steps again from one of them to the samples its
// preheat's end continues from.
struct BlockPoint {
  std::int64_t n = 0;
  double stepTime = 0;
  double time = 0, hundredths = 0;  // of the next step, as below
  double freqKHz = 0, carrier = 0, gateLevel = 0, nodeUnclamped = 0, vin = 0, il = 0, vcdc = 0, ir = 0, vr = 0,
         vseries = 0, carrierBus = 0;
};

// A run handed to the lanes after a step of its preheat, sweep or run, with
// the step's state: what the next step starts from. Times in us,
// frequencies in kHz, the rest in V, A, ohm, H and F as the run's own step
// has them.
struct SweepRun {
  // In the preheat: the lanes step it to its end and leave the end, which
  // continues from two samples of its repeat block, to the run. The repeat
  // block is searched in the window (from kRepeatWindowStartUs on) as the
  // run's own step searches it. The window's samples are not kept: the
  // state after each of its rising zeros of the current goes to `points`
  // (the first pointCapacity of them; the first is the block's start), for
  // the run to step again from the one before a sample it needs, and the
  // peaks of its samples up to the block's end are kept as they go.
  bool preheating = false;
  double freqStart = 0, preheatSweepPerUs = 0, busPreheat = 0;
  BlockPoint* points = nullptr;
  std::int64_t pointCapacity = 0, pointCount = 0;
  double windowPeakChokeA = 0, windowPeakCapacitorV = 0;  // of the window's samples so far
  double blockPeakChokeA = 0, blockPeakCapacitorV = 0;    // of those up to the block's end
  std::int64_t repeatStart = 0, repeatEnd = 0;
  bool hasRepeat = false;
  float reference = 0, best = -1;

  // The run's figures, for its whole sweep and run.
  bool noPreheat = false;
  double ampsPerVolt = 0, lampK = 0, fastPerS = 0, deadTime = 0;
  double freqFrom = 0, freqRun = 0, ramp = 0;  // the sweep: from, to, over
  double sweepPerUs = 0;                       // its fall in kHz per us
  double sweepStart = 0;                       // the ignition stage's start
  double busIgnition = 0, busRun = 0, ignitionVoltage = 0, lampR = 0;

  // The state after the last step.
  double time = 0;        // of the next step
  double hundredths = 0;  // the next step's time is (this + 5) / 100
  double freqKHz = 0, carrier = 0, gateLevel = 0, nodeUnclamped = 0, vin = 0, il = 0, vcdc = 0, ir = 0, vr = 0,
         vseries = 0;
  double carrierBus = 0, lampRNow = 0,
         lampSide = 0;  // lampSide: 1 / (lampRNow + lampK)
  double vrMin = 0, vrMax = 0;
  bool rangeOpen = false;
  bool running = false;  // in the run stage (ignited), else the sweep
  double runStart = 0;   // the run stage's start, when running
  double endTime = 0;
  bool crossingFound = false;
  std::int64_t n = 0;  // the next step's index
  double peakChokeA = 0, peakCapacitorV = 0;

  // How the run ended.
  enum class End { Finished, TooLong, Overflow, NoCrossing, PreheatEnd };
  End end = End::Finished;
  double failedAt = 0;  // the time of the step that overflowed
};

// Steps every run to its end, in as many lanes as the processor's widest
// vectors the program is built for hold (eight, four or two).
void stepToEnd(std::vector<SweepRun*>& runs);
// How many: the width that stepToEnd uses on this processor.
int lanesInUse();

// The same in two lanes, as on any x86-64 processor, and in four and eight
// where the program is built for them, narrowest first: stepToEnd takes the
// widest that runs here, and the tests hold every width to the run's own
// steps. A width that is not built is not listed.
using StepToEnd = void (*)(std::vector<SweepRun*>&);
struct Width {
  int lanes;
  StepToEnd stepToEnd;
  bool runsHere;  // the processor has the vector unit it is built for
};
std::vector<Width> builtWidths();

// The steps of each width, on the runs' array.
namespace two {
void stepToEnd(SweepRun* const* runs, std::size_t count);
}
namespace four {
void stepToEnd(SweepRun* const* runs, std::size_t count);
}
namespace eight {
void stepToEnd(SweepRun* const* runs, std::size_t count);
}

}  // namespace orv::graphs::lanes
