#pragma once
// The start-up simulation against ngspice: the half-bridge with its
// anti-parallel diodes, node capacitance and dead time, the 10 ohm series
// resistance, L, the 100 nF blocking capacitor and C across the lamp,
// written as a netlist from the same inputs.
#include <QString>
#include <optional>

#include "graphs/startup_simulation.h"
#include "ngspice_run.h"

namespace orv::headless {

// The simulation's inputs for the program's default design (QL4010, T5
// 28 W on a 500 V bus): the advanced screen's tank and lamp, the
// calculator's frequencies.
graphs::StartupInputs defaultDesignInputs();

// Steady state at one fixed switching period (s): the lamp voltage's
// (max - min) / 2 over the last 300 us of 10 ms.
QString fixedPeriodNetlist(const graphs::StartupInputs& in, double lampR, double bus, double period);
NgspiceJob fixedAmplitudeJob(const graphs::StartupInputs& in, double lampR, double bus, double period);
std::optional<double> fixedAmplitudeOf(const NgspiceOutcome& out, QString* error);

// The start-up on a compressed timeline (the preheat ends at 2100 us) with a
// lamp that never ignites; the first moment, after the sweep's start, at
// which the running (max - min) / 2 of the lamp voltage reaches the ignition
// voltage.
struct NgspiceIgnition {
  double afterSweepStartUs = 0;
  double freqKHz = 0;
  double peakV = 0;  // the largest |lamp voltage| from the sweep's start to then
};
// Through the run's millisecond with throughRun (the span the simulation
// covers), else to the sweep's end (where a lamp that never lit stops), or
// to untilUs after the sweep's start when that comes first. ngspice steps
// at most stepUs.
QString startupNetlist(const graphs::StartupInputs& in, double stepUs, bool throughRun, double untilUs = 0);
// ngspice's largest step in the start-up. At 30 ns every checked design
// reaches each lamp voltage near its ignition within one switching period
// (0.6 % of the sweep), 0.2 % in frequency and 1 % in peak voltage of a
// run at 20 ns, in 60 % of its time; at 50 ns the edges of the behavioural
// oscillator jitter.
inline constexpr double kStartupStepUs = 0.03;
// The ignition run, stopped untilUs after the sweep's start (0: at its end).
NgspiceJob ignitionJob(const graphs::StartupInputs& in, double untilUs = 0);
std::optional<NgspiceIgnition> ignitionOf(const NgspiceOutcome& out, const graphs::StartupInputs& in,
                                          QString* error);

// The simulation's own: the switching period from the rising crossings of
// V/2 by VIN, and (max - min) / 2 of VR, over the samples of [from, to) us.
struct MeasuredStretch {
  double period = 0;  // s
  double amplitude = 0;
  int periods = 0;
};
MeasuredStretch measureStretch(const graphs::StartupResult& r, double from, double to, double bus);
// The amplitude of the fundamental of VR at f (Hz) over [from, to) us.
double fundamentalAmplitude(const graphs::StartupResult& r, double from, double to, double f);

}  // namespace orv::headless
