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
#include "core/checked_num.h"

namespace orv::ic::push_pull {

// QP201: FB regulated to 2.5 V (input bias below 0.1 uA, so a megohm
// divider is off by under 0.01 %); conduction ends at CS = the error
// amplifier's level, at most 0.5 V; the two outputs together conduct at
// most 0.9 of the period (each 0.45), which it guarantees over its
// frequency range; each output switches at 1 / (2 RT CT).
inline constexpr double kReference = 2.5;
inline constexpr double kCurrentLimit = 0.5;
inline constexpr double kMaxDuty = 0.9;

// T1's turns ratio makes the bus at the lowest input at a duty of 0.8: U2
// gives 0.9, and the rest covers the drops on the way (about 1 V of switch,
// sense resistor and copper on 20 V, 3 V of rectifier on the bus) and the
// set point of a divider of 1 % resistors.
inline constexpr double kDesignDuty = 0.8;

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

// The primary's peak at full load and the current limit, from Ip.
Num fullLoadPeak(Num ip);
Num tripCurrent(Num ip);

// Members sizing the converter's parts (the generic model answers them for
// every IC that has the 24 V input).
ModelResult rs(const Args& a, const ModelEnv&);       // (Ip)
ModelResult cin(const Args& a, const ModelEnv&);      // (Ip, Vmin, Vmax, f)
ModelResult lout(const Args& a, const ModelEnv&);     // (Ip, Vmin, Vmax, Vbus, f)
ModelResult loutAtLimit(const Args& a, const ModelEnv&);  // (L, RS, Vmin, Vbus)
ModelResult tvs(const Args& a, const ModelEnv&);      // (Ip, Vmin, Vmax, Vbus, f, Ns)
ModelResult rfb3(const Args& a, const ModelEnv&);     // (Vbus, RFB1, RFB2)
ModelResult rt2(const Args& a, const ModelEnv&);      // (CT2, f)

inline constexpr Member kRSxPushPull{"component_RSxPushPull", 1, &rs};
inline constexpr Member kCINxPushPull{"component_CINxPushPull", 4, &cin};
inline constexpr Member kLOUTxPushPull{"component_LOUTxPushPull", 5, &lout};
// LOUT of that inductance rated for the most RS's current limit lets
// through T1 (value and rating).
inline constexpr Member kLOUTAtLimit{"component_LOUTAtLimit", 4, &loutAtLimit};
inline constexpr Member kTVSxPushPull{"component_TVSxPushPull", 6, &tvs};
inline constexpr Member kRFB3xPushPull{"component_RFB3xPushPull", 3, &rfb3};
inline constexpr Member kRT2xPushPull{"component_RT2xPushPull", 2, &rt2};

}  // namespace orv::ic::push_pull
