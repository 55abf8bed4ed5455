#pragma once
// The 24 V input's push-pull converter, as it is built: U2 (QP201) drives Q1
// and Q2 into the centre-tapped T1, whose secondary charges the bus through
// the bridge D1..D4 and the choke LOUT. U2 regulates the bus in current
// mode: it holds FB at its reference from the divider RFB1 + RFB2 over RFB3,
// and ends each switch's conduction when the sense resistor RS reaches its
// control level. Its figures and the rules that size the converter's parts
// are stated here once, for the transformer designer (T1's ratio) and for
// the members that size the parts.
//
// The currents come from the transformer designer's primary current Ip =
// P / (0.9 Vmin), the converter's mean input current at the lowest input.
// The converter is wound to make the bus at the lowest input at the duty
// kDesignDuty, so during conduction the primary carries Ip / kDesignDuty at
// every input (regulated, the duty falls as the battery rises: D = kDesignDuty
// Vmin / V), and the choke the bus current Ip Vmin / Vbus.
#include "catalogue/ic/ic_model.h"
#include <optional>

#include "core/checked_num.h"

namespace orv::ic::push_pull {

// QP201: FB regulated to 2.5 V (input bias below 0.1 uA, so a megohm
// divider is off by under 0.01 %); conduction ends at CS = the error
// amplifier's level, at most 0.5 V; the two outputs together conduct at
// most 0.9 of the period (each 0.45), which it guarantees over its
// frequency range; each output switches at 1 / (2 RT CT). Its oscillator
// charges CT from 1 V to 3 V over the part of each oscillator period (RT
// CT, one output's turn) in which that output may conduct, and discharges
// it in the rest; RAMP follows CT, buffered (it sources up to 1 mA), for
// slope compensation.
inline constexpr double kReference = 2.5;
inline constexpr double kCurrentLimit = 0.5;
inline constexpr double kMaxDuty = 0.9;
inline constexpr double kRampValley = 1.0;  // V at RAMP as an output turns on
inline constexpr double kRampSwing = 2.0;   // V it rises over the longest conduction

// Slope compensation. Above a duty of one half a peak-current loop without
// it lets a disturbance of the choke's current grow from one oscillator
// period to the next (the on-times jump between periods); a ramp added to
// the sensed current that rises at (2D - 1) / 2D of the choke's down-slope,
// as CS sees it, holds it at the duty D: 0.44 at U2's 0.9. The ramp rises at
// half the down-slope, enough at every duty. CS takes RS's voltage through
// RCSF and RAMP through RSLOPE, kr = RCSF / (RCSF + RSLOPE) of the ramp and
// 1 - kr of RS's voltage; RCSF with CCSF at the pin also keeps the spike of
// the secondary's capacitance at each turn-on off the comparator.
inline constexpr double kSlopeShare = 0.5;
inline constexpr double kSenseFilter = 1000;  // Ohm, RCSF

// T1's turns ratio makes the bus at the lowest input at a duty of 0.8: U2
// gives 0.9, and the rest covers the drops on the way (about 1 V of switch,
// sense resistor and copper on 20 V, 3 V of rectifier on the bus) and the
// set point of a divider of 1 % resistors.
inline constexpr double kDesignDuty = 0.8;

// T1's insulation, as its bill of materials names it for the winder (the
// rating of its line): the secondary swings to the flat top n Vin, 700 V at
// 28 V, and rings to the crest its clamp holds, kClampShare of the
// rectifier's class (840 V), against the primary, which sits within 28 V of
// ground. Wound in layers of enamelled wire, two adjacent layers see up to
// twice a layer's share, about 100 V a layer, more than the enamel of thin
// wire is trusted with over years: a layer of 0.05 mm polyester tape over
// every layer of the secondary, three between the windings and over the
// secondary (any two of them hold the crest many times over), and margins
// of 2 mm at both flanges so that no end turn drops onto a layer below.
// This is what the transformer designer's copper fill of 0.35 of the coil
// former leaves its room for.
inline constexpr const char* kTransformerInsulation =
    "polyester tape 0.05mm: 1 layer per secondary layer, 3 between windings, 2mm margins";

// LOUT's ripple current at the highest input, over the bus current.
inline constexpr double kRippleShare = 0.5;
// The magnetising current on top of the load's, over Ip, as the transformer
// designer takes it.
inline constexpr double kMagnetisingShare = 0.1;
// The current limit over the peak at full load: it covers RS's and the
// limit's tolerance, and never trips in normal running.
inline constexpr double kTripMargin = 1.25;
// The limit's spread: U2's threshold within 10 % over temperature and parts,
// RS a 1 % part.
inline constexpr double kLimitTolerance = 0.10;
inline constexpr double kSenseTolerance = 0.01;

// The primary's peak at full load, from Ip.
Num fullLoadPeak(Num ip);
// The ramp's share of CS at the end of the longest conduction, as the
// primary current RS would carry for it (A): the ramp rises at kSlopeShare
// of the down-slope n Vbus / L of the choke's current seen through T1's
// ratio n = Vbus / (kDesignDuty Vmin), over kMaxDuty of the oscillator
// period at T1's frequency f (each switch's), from the valley's share on,
// whatever RS is.
Num rampCurrent(Num l, Num vmin, Num vbus, Num f);
// The current limit U2 is designed for: kTripMargin over the full-load
// peak and the ramp, so that the limit still sits above the peak with the
// ramp at the longest conduction.
Num tripCurrent(Num ip, Num l, Num vmin, Num vbus, Num f);
// The most the limit lets through the primary: U2's threshold 10 % high
// over RS 1 % low, the ramp at its least as an output turns on.
Num highestTrip(Num rs);
// RS as the limit asks for it, before its line matches it to its series
// (E24, as its bill row forces): kCurrentLimit over tripCurrent.
Num senseResistor(Num ip, Num l, Num vmin, Num vbus, Num f);

// LOUT, the choke between the rectifier and the bus. It sees the
// secondary's n V less the bus while a switch conducts and the bus back in
// between, so its ripple is Vbus (1 - D) / (2 f L), largest at the highest
// input; its inductance holds that ripple to kRippleShare of the bus
// current Ip Vmin / Vbus, to four figures.
Num outputInductance(Num ip, Num vmin, Num vmax, Num vbus, Num f);
// The most LOUT carries: RS's highest trip through one primary half's turns
// over the secondary's (kDesignDuty Vmin / Vbus), while the bus capacitor
// charges at start-up; up to 0.01 A, as its bill line rates it, and the
// current its core is held below the field at.
Num outputChokeLimit(Num rs, Num vmin, Num vbus);
// The current LOUT's wire carries: the bus current with the triangle of its
// ripple at the highest input on it, sqrt(I^2 + dI^2 / 12) (A rms).
Num outputChokeRms(Num ip, Num vmin, Num vmax, Num vbus, Num f, Num l);
// Its peak at full load, at the highest input: the bus current and half the
// ripple.
Num outputChokePeak(Num ip, Num vmin, Num vmax, Num vbus, Num f, Num l);

// T1's leakage inductance per turn squared of a primary half, against its
// secondary: mu0 * MLT * (insulation + builds / 3) / breadth for a bifilar
// primary under a secondary on the catalogue's formers (E 25 to ETD 44:
// mean turn 48..73 mm, breadth 15..29 mm, 0.2 mm of insulation, builds
// of 1..4 mm), 4.1..4.8 nH, taken as 5 nH.
inline constexpr double kLeakagePerTurn2 = 5e-9;

// T1's secondary at each turn-on: the secondary's own capacitance and the
// blocking rectifier diodes' ring with T1's leakage inductance referred to
// the secondary (kLeakagePerTurn2 Ns^2) from 0 towards the flat top n Vin
// and, undamped, to twice it. A clamp on the rectifier's output (DCL into
// CCL) holds the ring's crest at a level above the flat top at the highest
// input, and RCL1 + RCL2 return the energy it takes into the bus; the
// damper RSN + CSN across the secondary (RSN the ring's characteristic
// impedance) damps the ring below the crest, which would otherwise move the
// current sensed at CS and the on-times with it.
//   Each turn-on the clamp takes the ring's energy above its level V from
// the capacitance C at the flat top F, and what the battery feeds through
// the leakage while the clamp conducts: C (F^2 - (V - F)^2) / 2 x V / (V -
// F); at U2's oscillator frequency that balances (V - Vbus) V / RCL.
// The secondary's own capacitance with the blocking diodes', estimated: a
// layered secondary of triple-insulated wire of 200 to 500 turns (20 pF)
// and two 1 A ultrafast rectifiers in series at several hundred volts (10
// pF).
inline constexpr double kSecondaryCapacitance = 30e-12;
// The rectifier and the clamp's diode: ultrafast 1 A parts of the 1200 V
// class; the clamp holds the crest at 0.7 of it at the highest input, which
// keeps them within 80 % for a capacitance up to about twice the estimate.
inline constexpr double kRectifierVolts = 1200;
inline constexpr double kClampShare = 0.7;
// The damper's capacitor, a third of the secondary's capacitance: enough to
// damp the ring within a period or two at a small share of the clamp's loss.
inline constexpr double kDamperCapacitance = 10e-12;

// The ring's crest the clamp holds and the power it takes at the highest
// input, for a clamp of RCL (both resistors) discharging into the bus, an
// oscillator frequency fosc (U2's, twice each switch's) and T1's ratio
// Vbus / (kDesignDuty Vmin); nullopt where no crest between the flat top and
// twice it balances.
struct ClampPoint {
  Num crest, watts;  // V, W taken from the secondary
};
std::optional<ClampPoint> clampPoint(Num rcl, Num vmin, Num vmax, Num vbus, Num fosc, Num capacitance);

// Members sizing the converter's parts (the generic model answers them for
// every IC that has the 24 V input).
ModelResult rs(const Args& a, const ModelEnv&);       // (Ip, L, Vmin, Vbus, f)
ModelResult rslope(const Args& a, const ModelEnv&);   // (RS, L, Vmin, Vbus, RT2, CT2)
ModelResult switches(const Args& a, const ModelEnv&); // (RS)
// The input capacitor at the place (1..3): (Ip, Vmin, Vmax, f).
template <int kPlace>
ModelResult cin(const Args& a, const ModelEnv&);
extern template ModelResult cin<1>(const Args&, const ModelEnv&);
extern template ModelResult cin<2>(const Args&, const ModelEnv&);
extern template ModelResult cin<3>(const Args&, const ModelEnv&);
ModelResult lout(const Args& a, const ModelEnv&);     // (Ip, Vmin, Vmax, Vbus, f)
ModelResult loutAtLimit(const Args& a, const ModelEnv&);  // (L, RS, Vmin, Vbus, winding)
ModelResult tvs(const Args& a, const ModelEnv&);      // (Ip, Vmin, Vmax, Vbus, f, Ns)
ModelResult clamp(const Args& a, const ModelEnv&);    // (Vmin, Vmax, Vbus, RT2, CT2)
ModelResult damper(const Args& a, const ModelEnv&);   // (Ns, Vmin, Vmax, Vbus, RT2, CT2)
ModelResult rfb3(const Args& a, const ModelEnv&);     // (Vbus, RFB1, RFB2)
ModelResult rt2(const Args& a, const ModelEnv&);      // (CT2, f)

inline constexpr Member kRSxPushPull{"component_RSxPushPull", 5, &rs};
// RSLOPE from RAMP into CS: the ramp at kSlopeShare of the choke's
// down-slope that CS sees through RS.
inline constexpr Member kRSLOPExPushPull{"component_RSLOPExPushPull", 6, &rslope};
// Q1 and Q2: the current class that carries the most the limit lets through.
inline constexpr Member kQxPushPull{"component_QxPushPull", 1, &switches};
// CIN1..CIN3 at the battery: as many of them in parallel as the ripple
// current asks, each within its ripple rating; the rest "Do Not Place".
inline constexpr Member kCIN1xPushPull{"component_CIN1xPushPull", 4, &cin<1>};
inline constexpr Member kCIN2xPushPull{"component_CIN2xPushPull", 4, &cin<2>};
inline constexpr Member kCIN3xPushPull{"component_CIN3xPushPull", 4, &cin<3>};
inline constexpr Member kLOUTxPushPull{"component_LOUTxPushPull", 5, &lout};
// LOUT of that inductance rated for the most RS's current limit lets
// through T1, and the winding the transformer designer gave it for that
// current, as the winder builds it (value and rating: "0.68 Apk current
// limit, E 25/13/7 356T 0.2mm gap 0.4mm"). No winding, no line.
inline constexpr Member kLOUTAtLimit{"component_LOUTAtLimit", 5, &loutAtLimit};
inline constexpr Member kTVSxPushPull{"component_TVSxPushPull", 6, &tvs};
// The clamp on the rectifier's output, DCL into CCL, which RCL1 + RCL2
// discharge into the bus: each of the two resistors (value and rating).
inline constexpr Member kRCLxPushPull{"component_RCLxPushPull", 5, &clamp};
// The damper RSN + CSN across T1's secondary: RSN (value and rating).
inline constexpr Member kRSNxPushPull{"component_RSNxPushPull", 6, &damper};
inline constexpr Member kRFB3xPushPull{"component_RFB3xPushPull", 3, &rfb3};
inline constexpr Member kRT2xPushPull{"component_RT2xPushPull", 2, &rt2};

}  // namespace orv::ic::push_pull
