#pragma once
// The 24 V input's push-pull converter as its bill of materials builds it,
// switched in ngspice: the battery with its input capacitors, Q1 and Q2
// with their suppressors into the centre-tapped T1 (its turns and the
// core's AL, the leakage the converter's rules take, 5 nH per primary turn
// squared, on the secondary with its estimated 30 pF), the damper RSN +
// CSN, the rectifier D1..D4, the clamp DCL, CCL, RCL1 + RCL2 into the bus,
// LOUT into CBUS, the lamp side as the resistor that takes the design's
// power at the bus, and U2 as a behavioural peak-current controller: its
// oscillator and ramp from RT2 and CT2, a latch that starts each output's
// conduction with the oscillator and ends it where CS (RS through RCSF with
// CCSF, RAMP through RSLOPE) reaches the error amplifier's level, at most
// 0.5 V, or where the dead time begins; the error amplifier holds FB at
// 2.5 V from the divider RFB1 + RFB2 over RFB3 with RCOMP + CCOMP from COMP
// to FB. A part the bill does not have is left out of the circuit, so that
// a design without the clamp, the damper or the slope compensation runs as
// that design would.
//
// The run starts at the operating point (the bus at the divider's set point,
// LOUT at the load's current, COMP near its level) and is measured over its
// last millisecond, after the current loop and the clamp have settled.
#include <QString>
#include <optional>
#include <vector>

#include "headless/ngspice_run.h"

namespace orv::test {

struct DesignFacts;
struct RunningApp;

struct PushPullCircuit {
  int halfTurns = 0, secondaryTurns = 0;
  double alH = 0;        // the core's AL, H per turn squared
  double loadW = 0;      // what the lamp side takes at the bus
  double setPoint = 0;   // V, the divider's bus
  double rs = 0, rcsf = 0, ccsf = 0, rslope = 0;  // 0: not in the bill
  double lout = 0, cin = 0, cbus = 0;
  double rfbTop = 0, rfb3 = 0, rcomp = 0, ccomp = 0, rt2 = 0, ct2 = 0;
  double rcl = 0, ccl = 0;  // RCL1 + RCL2; 0: no clamp
  double rsn = 0, csn = 0;  // 0: no damper
  double tvsStandoff = 0, tvsClamp = 0, tvsPulseW = 0;  // 0: no suppressors
  // Ratings from the bill.
  double switchVolts = 0, switchAmps = 0;
  double diodeVolts[4] = {};  // D1..D4
  double clampDiodeVolts = 0;  // DCL
  // The oscillator period RT2 CT2, one output's turn.
  double period() const { return rt2 * ct2; }
};

// The converter of a calculated DC design, read from its bill and T1's
// designer; nullopt with the reason when the bill lacks what it needs.
std::optional<PushPullCircuit> readPushPullCircuit(RunningApp& a, const DesignFacts& d, QString* why);

// The netlist at a battery voltage vin.
headless::NgspiceJob pushPullJob(const PushPullCircuit& c, double vin);

// What ngspice measured over the settled millisecond.
struct PushPullRun {
  double bus = 0;           // V, mean
  double controlPeak = 0;   // V, the highest level U2's comparator was given
  double drainV[2] = {};    // V, Q1's and Q2's highest drain
  double drainA[2] = {};    // A, their highest drain current
  double reverseV[5] = {};  // V, D1..D4 and DCL, the highest reverse voltage
  double secondaryV = 0;    // V, the secondary's highest swing, either way
  double clampW = 0;        // W, in RCL1 + RCL2
  double damperW = 0;       // W, in RSN
  double suppressorW = 0;   // W, in TVS1 and TVS2 together
  // The on-times in the order they came, Q1 and Q2 taking turns (s).
  std::vector<double> onTimes;
};
std::optional<PushPullRun> pushPullRunOf(const headless::NgspiceOutcome& out, QString* error);

}  // namespace orv::test
