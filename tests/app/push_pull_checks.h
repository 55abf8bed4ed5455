#pragma once
// The 24 V input's push-pull converter as a bench engineer reads its bill of
// materials: the bus it makes at the lowest, the mean and the highest
// battery voltage, from T1's turns, the divider into U2's FB and U2's duty
// limit, and the parts on both sides of T1 against what they carry there.
//
// U2 (QP201) as this check takes it: it holds FB at 2.5 V while both outputs
// together need no more than 0.9 of the period; without a divider into FB
// it runs at that duty whatever the bus does. Between the battery and the
// bus the converter loses about 1.5 V in its switches, sense resistor,
// copper and the commutation of T1's leakage, and 3 V in its rectifier (an
// ngspice run of an 80 W design, 25:1 from 20 V, needs a duty of 0.868 for
// 402.5 V where these figures give 0.877).
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "magnetics/core_table.h"
#include "magnetics/output_choke_design.h"

namespace orv::test {

struct DesignFacts;

struct PushPullBus {
  bool regulated = false;  // a divider from the bus into U2's FB
  double setPoint = 0;     // V, what the divider holds (0 without one)
  double ratio = 0;        // T1's secondary turns over one primary half's
  double frequencyHz = 0;  // each switch's, from U2's oscillator (0 without one)
  struct Point {
    double input = 0;  // V, battery
    double duty = 0;   // both outputs together
    double bus = 0;    // V
  };
  std::array<Point, 3> at;  // the lowest, the mean and the highest input
  double highestBus() const;
};

// The converter of a DC input's design; nullopt for other inputs, or with
// `why` when its bill of materials does not tell (no T1 winding).
std::optional<PushPullBus> pushPullBus(const DesignFacts& d, QString* why = nullptr);

// The bus holds the design's within 2 % at every input, U2 reaches it at
// the lowest one within its duty limit, and U2 switches T1 at no less than
// the frequency it was wound for.
void pushPullHoldsItsBus(const DesignFacts& d, QStringList& out);

// Semiconductors and capacitors at most kVoltageDerating of their voltage
// rating (bom_checks.h), the bus divider's resistors too: on the battery
// side CIN at the highest input and the suppressors' stand-off above twice
// it, Q1 and Q2 at the suppressors' clamping
// voltage (twice the highest input and the leakage spike); on the bus side
// the rectifier at the secondary's peak (T1's ratio times the highest input,
// which the choke behind it averages to the bus) and RFB1, RFB2 at their
// share of the highest bus.
void pushPullPartsRatedForTheirVoltage(const DesignFacts& d, QStringList& out);

// U2's peak-current loop as the bill builds it: the choke's current falls
// at n Vbus / LOUT through T1's ratio n while no switch conducts, which CS
// sees through RS and RCSF as (1 - kr) RS n Vbus / LOUT, kr = RCSF / (RCSF
// + RSLOPE); RAMP rises 2 V over 0.9 of the oscillator period RT2 CT2, of
// which CS sees kr. Above a duty D of one half the loop needs a ramp of at
// least (2D - 1) / 2D of the down-slope, 0.44 at U2's duty limit of 0.9.
// At the lowest input and full load the control level (RS's share of the
// primary's peak, RS 1 % high, and the ramp's at that duty) stays within
// the 0.45 V at which U2's current limit may trip at its lowest: the limit
// sits above the design peak with the ramp.
void pushPullCurrentLoopCompensated(const DesignFacts& d, QStringList& out);
// Q1 and Q2 are rated for the most the current limit lets through them
// while the bus charges (0.55 V over 0.99 RS, the ramp at its least).
void pushPullSwitchesCarryTheCurrentLimit(const DesignFacts& d, QStringList& out);

// T1's secondary at each turn-on: its own and the blocking rectifier
// diodes' capacitance (estimated at 30 pF) rings with T1's leakage
// referred to the secondary (5 nH per primary turn squared, so 5 nH Ns^2)
// from 0 towards the flat top n Vmax and, undamped, to twice it. A clamp
// on the rectifier's output (DCL into CCL, RCL1 + RCL2 into the bus) holds
// the crest where the energy it takes from the ring each turn-on, C (F^2 -
// (V - F)^2) / 2 x V / (V - F), balances (V - Vbus) V / RCL at U2's
// oscillator frequency. D1..D4 and DCL block the crest at most at 80 % of
// their rating, CCL holds it, RCL1 and RCL2 stay within half their power
// and their working voltage; a damper (RSN + CSN, RSN within a factor of
// two of the ring's impedance) damps the ring below the crest, its
// resistor within half its power at CSN's charge each turn-on and within
// its working voltage at the flat top stepped across it.
void pushPullSecondaryWithinItsRectifier(const DesignFacts& d, QStringList& out);

// U2 takes its supply from the battery line, which carries the primary's
// pulses of several amperes: a ceramic capacitor at its VCC pin (CVCC2, at
// least 100 nF) keeps its supply clean (the drawing's nets hold it to the
// pin, catalogue_walk_checks.cpp).
void pushPullControllerDecoupledAtItsPin(const DesignFacts& d, QStringList& out);

// The battery side's input capacitors give the primary's pulses (the load's
// current through T1 for the duty of each input): the largest ripple over
// the input range, sqrt(D (1 - D)) of the pulse, shared by the parts fitted
// (CIN1..CIN3; "Do Not Place" is none), each rated for its share and none
// asked for more than one low-ESR electrolytic carries, 2 A rms.
void pushPullInputCapacitorsCarryTheRipple(const DesignFacts& d, QStringList& out);

// T1's bill of materials names the insulation its copper fill leaves room
// for, as the winder builds it: tape between the secondary's layers (two
// adjacent layers see twice a layer's share), at least three layers between
// the windings, and margins at the flanges.
void pushPullTransformerInsulationStated(const DesignFacts& d, QStringList& out);

// LOUT's bill line names a winding a winder can build and a buyer order:
// a core of the table, turns, wire and gap ("E 25/13/7 356T 0.2mm gap
// 0.4mm"). Wound so (AL from the core's figures and the gap, as the
// designers take it) it makes the bill's inductance within its 10 %, fits
// its former (turns x pi d^2 within 0.8 of it, the designers' fill), stays
// below 0.3 T at the most the current limit lets through it (RS's highest
// trip through T1's turns as the bill winds them), and its wire carries the
// bus current with the ripple at the highest input on it (sqrt(I^2 +
// dI^2 / 12), dI = Vbus (1 - D) / (2 f L) at U2's frequency) at no more
// than 5 A/mm^2, no thicker than twice copper's skin depth at the ripple's
// frequency, twice U2's switching frequency.
void pushPullOutputChokeWound(const DesignFacts& d, QStringList& out);

// LOUT as its bill line winds it: the winding it names on its core of the
// table, AL from the core's figures and the gap (mu = 2000 / (1 + 2000 g /
// le), AL = 1.257 nH mu / C1) and the inductance turns^2 AL; nothing (with
// `why`) when the line names no winding or a core the table lacks.
struct WoundOutputChoke {
  magnetics::OutputChokeWinding winding;
  const magnetics::CoreRow* core = nullptr;
  double alH = 0, henries = 0;
};
std::optional<WoundOutputChoke> woundOutputChoke(const DesignFacts& d, QString* why = nullptr);

}  // namespace orv::test
