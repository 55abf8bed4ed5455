#pragma once
// The resistors of a design as a bench engineer checks them before the
// first power-up:
//  - every resistor whose dissipation the design's own figures fix is kept
//    at no more than half its power rating (a film resistor inside a
//    ballast's housing, derated from 70 C to nothing at 155 C, still holds
//    half its rating at about 110 C);
//  - the half-bridge's current sense puts the controller's CS threshold at
//    the ignition current the low-side switch carries (both tanks' in a
//    two-tank design), within a step of the resistor's series;
//  - the current limits of the PFC stage and of the push-pull converter
//    trip above their design peak at the tolerances' worst corner.
//
// The resistors the dissipation check judges, and from what:
//  - RCS: the low-side switch's source carries the tanks' running current
//    for half of each period (the QL4070's: the transformer's primary
//    current at the lowest line);
//  - RS: the PFC switch's RMS current at the lowest line in transition
//    mode; the push-pull converter's common source the primary current;
//  - RSUPPLY: the bus (the battery for a DC input, the rectified line for
//    the QL4070) less the controller's 15 V supply across it; the QL4080's
//    line-sense resistor RAR runs from RSUPPLY's foot to the LSN pin, which
//    sits near the supply, and the two share that voltage by their values;
//  - the bus dividers RFB1 + RFB2 + RBUS (the PFC stage's), RFB1 + RFB2 +
//    RFB3 (the push-pull converter's), RBUS + RVDC, R3 + R4 + RBUS: the
//    highest bus across the chain;
//  - RDC: the lamps' return sits at half the bus behind the DC-blocking
//    capacitor, the end-of-life pin near ground.
// Not judged: the controllers' programming resistors (timing, frequency,
// preheat, dimming, over-current, lamp-sense and compensation pins: RT,
// RPH, RDT, RRUN, RFMIN, RMIN, RMAX, RIPH, RCPH, RLS, ROC, RT2, RCOMP), which
// carry their pins' currents of micro- to milliamperes, not the power
// stage's; the gate resistors RGH
// and RGL, whose loss the switches' gate charge sets, which the rows do not
// give.
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "components/variable_store.h"

namespace orv::test {

struct DesignFacts;

void resistorsWithinTheirDissipation(const DesignFacts& d, QStringList& out);
void currentSenseAtIgnition(const DesignFacts& d, QStringList& out);
void currentLimitsAboveTheirPeak(const DesignFacts& d, QStringList& out);

// A resistor's value in ohms; nothing for a text ("Do Not Place", "N/C").
std::optional<double> ohmsOf(const DesignFacts& d, const char* ref);
// The share of the start-up chain's voltage that RSUPPLY or RAR holds: all
// of it without the other, else its value over the two's sum.
double startUpShare(const DesignFacts& d, const char* ref);

// The controller's supply, which the start-up resistor feeds.
inline constexpr double kControllerSupplyV = 15;

// A divider across the bus (RFB1 + RFB2 + RBUS, RFB1 + RFB2 + RFB3,
// RBUS + RVDC, R3 + R4 + RBUS) whose every resistor the bill holds: its
// resistors top first with their values, and the chain's sum.
struct BusDivider {
  std::vector<std::pair<const components::ComponentVariable*, double>> parts;
  double totalOhms = 0;
};
std::vector<BusDivider> busDividers(const DesignFacts& d);

// The power a BOM text names: "0.25W", "2W", "500mW".
std::optional<double> wattsIn(const QString& text);

}  // namespace orv::test
