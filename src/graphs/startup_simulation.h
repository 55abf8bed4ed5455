#pragma once
// The start-up of the half-bridge ballast in the time domain: preheat, the
// frequency sweep to ignition and the first part of the run, sample by
// sample at 0.05 us.
//
// The circuit: a half-bridge with dead time (the node floats on a 1 nF
// capacitance while neither switch conducts), a 10 ohm series resistance,
// the resonant inductor L, a 100 nF DC-blocking capacitor and the resonant
// capacitor C with the lamp across it (1 Mohm before ignition, falling to
// its running resistance within 100 us of ignition). Only the first 2100 us
// of a long preheat are simulated; a block of whole switching periods found
// in 1500 .. 2100 us bridges the rest, and the run continues from the
// matching point of the block at the end of the preheat.
//
// Rule: the engine works on plain inputs in the units below and knows
// nothing of forms or windows. The inputs are validated before the first
// step and the run is bounded by kMaxSamples, so a run either ends with
// finite samples or fails with a message; it never reports inf or NaN as a
// result. Every index (stages, repeat block) is set afresh by each run.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "graphs/sample_storage.h"

namespace orv::graphs {

namespace lanes {
struct SweepRun;
using StepToEnd = void (*)(std::vector<SweepRun*>&);
}  // namespace lanes

// Time in us, frequency in kHz, voltage in V, current in A, resistance in
// ohm, L in H, C in F.
struct StartupInputs {
  int target = 1;  // the IC's target index (5 and 9 have no preheat)
  double tankL = 0.00025;
  double tankC = 1e-8;
  double preheatTime = 1000000;
  double freqStart = 75;
  double freqIgnition = 42;  // read and required, not used by the steps
  double deadTime = 1.5;
  double rampTime = 10000;
  double busPreheat = 400, busIgnition = 400, busRun = 400;
  double ignitionVoltage = 800;
  double freqPreheat = 55;
  double freqRun = 44;
  double lampR = 144400;
};

inline constexpr double kBlockingC = 1e-7;
inline constexpr double kNodeC = 1e-9;
inline constexpr double kSeriesR = 10;
inline constexpr double kUnignitedLampR = 1e6;
inline constexpr double kStepUs = 0.05;
inline constexpr double kPreheatSimulatedUs = 2100;
inline constexpr double kRepeatWindowStartUs = 1500;
// A run never stores more samples than this (about 0.2 GB): a long ramp or
// a design that never ignites ends with a message instead of exhausting
// memory.
inline constexpr std::int64_t kMaxSamples = 4'000'000;
inline constexpr int kEnvelopeStride = 64;
inline constexpr int kEnvelopeWindow = 1024;

// True for the ICs that start without preheat (from a start capacitor).
bool startsWithoutPreheat(int target);

// One sample as the graph keeps it: the time in double precision (it
// reaches 1e9 us on a 0.01 us grid), the rest in single precision, 56 bytes
// instead of 104, so that a run of a quarter of a million samples fills
// half the memory.
struct TimeDomainSample {
  double time = 0;          // us
  float carrierSlope = 0;   // V per ns
  float carrier = 0;        // V
  float gateLevel = 0;      // V: the bus when the high side is commanded on
  float nodeUnclamped = 0;  // V
  float vin = 0;            // V, the node clamped to 0 .. bus
  float il = 0;             // A
  float vcdc = 0;           // V
  float ir = 0;             // A
  float vr = 0;             // V
  float vseries = 0;        // V
  float freqKHz = 0;        // kHz
  std::int32_t stage = 0;   // 0 preheat, 1 ignition sweep, 2 run
};

// A run's samples, in storage that the next run reuses.
using SampleVector = std::vector<TimeDomainSample, SampleAllocator<TimeDomainSample>>;

// The maxima (max) and minima (min) of IL, IR, VR and VIN over a window of
// kEnvelopeWindow samples; the other fields are those of its first sample.
struct SampleEnvelope {
  TimeDomainSample max, min;
};

struct StageInfo {
  double startTime = 0, endTime = 0;
  std::int64_t startIndex = 0, endIndex = 0;
};

struct StartupResult {
  enum class Status { Ok, Cancelled, Failed };
  Status status = Status::Failed;
  // Failed: "Time Domain Generation error :¬¬<reason>", or the critical stop
  // of a sweep without an IL crossing (criticalStop set).
  QString message;
  bool criticalStop = false;
  bool ignited = false;  // false: "Ballast run stage was not triggered"
  double duration = -1;  // us, -1 unless Ok

  int target = 1;
  SampleVector samples;
  std::vector<SampleEnvelope> envelope;  // samples.size() / 64 + 1 elements
  std::array<StageInfo, 4> stages{};
  std::int64_t repeatStartIndex = 0, repeatEndIndex = 0;
  bool hasRepeatBlock = false;

  // Index of the sample to show at time t of the graph's axis; on the short
  // timeline a time after the repeat block is moved on by the bridged span.
  std::int64_t findItemNo(double t, bool shortTimeline) const;
  // The preheat that is not simulated: stage 1's start less the time of the
  // repeat block's end; 0 without preheat.
  double durationBetweenRepeatEndAndIgnition() const;
  double stageTime(int stage, bool start) const;
};

// The DC-blocking capacitor's voltage at the first step. A preheat of a
// second or so leaves it at the mean of the half-bridge node, half the bus
// (it settles with the lamp's 1 Mohm in about 0.1 s); starting it empty
// would carry that switch-on offset through the 2100 us simulated and onto
// the lamp at ignition. Without preheat the sweep starts at switch-on, from
// an empty capacitor.
double initialBlockingVoltage(const StartupInputs& in);

// "Preheat" / "Ignition" / "Run", without preheat "INVALID" / "Frequency
// Sweep" / "Run"; any other stage "Unknown".
QString stageString(int target, int stage);

// The first message line of every failed run.
inline constexpr const char* kGenerationError = "Time Domain Generation error :";
inline constexpr const char* kNoRunStageWarning =
    "Time Domain Warning !¬¬Ballast run stage was not triggered with these settings";
inline constexpr const char* kNoCrossingStop = "Could not find IL crossover point for preheat repeat match start";

// Why the inputs cannot be simulated, or "" when they can.
QString validateStartupInputs(const StartupInputs& in);

// Called every 4096 samples; returns true to cancel the run.
using StartupProgress = std::function<bool()>;

StartupResult simulateStartup(const StartupInputs& in, const StartupProgress& progress = {});

// The highest figures of a run, which the parts of the tank are rated and
// wound for.
struct RunPeaks {
  double chokeA = 0;      // |IL|, through the resonant inductor
  double capacitorV = 0;  // |VR|, across the resonant capacitor and the lamp
};
// The peaks of a run's samples, as they are kept (in single precision).
RunPeaks peaksOf(const StartupResult& r);

// The same run without its samples: their peaks, and how the run ended.
// A run that gives only its peaks keeps none of the quarter of a million
// samples of the sweep and the run, which the graph draws and the peaks do
// not need; the peaks are those peaksOf gives for the full run.
struct StartupPeaksResult {
  StartupResult::Status status = StartupResult::Status::Failed;
  QString message;  // as StartupResult's
  bool criticalStop = false;
  bool ignited = false;
  RunPeaks peaks;   // when status is Ok
};
StartupPeaksResult simulateStartupPeaks(const StartupInputs& in);
// Several runs' peaks, in the order of their inputs: the preheats, then the
// sweeps and runs, side by side in the lanes of the processor's vectors
// (graphs/startup_lanes.h), or in those of stepToEnd where one is given.
// Each run gives the very figures simulateStartupPeaks gives it alone.
std::vector<StartupPeaksResult> simulateStartupPeaksTogether(const std::vector<StartupInputs>& ins,
                                                             lanes::StepToEnd stepToEnd = nullptr);

// Puts in place the sample storage of the longest run of any IC's default
// inputs (an 11 ms ramp after the simulated preheat, 16 MB), so that the
// program's first run writes to no new page. The program calls it once at
// start; false when the system refused the memory.
bool prepareSampleStorage();

// The time of the sample after t: nearest(100 t) + 5, over 100, rounded half
// to even in double so that no time overflows an integer. A run gives its
// samples these times, carrying the whole number from step to step.
double nextSampleTime(double t);
// 100 t rounded half to even, in double: nextSampleTime's whole number.
double sampleHundredths(double t);

}  // namespace orv::graphs
