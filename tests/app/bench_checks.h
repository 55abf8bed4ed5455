#pragma once
// More of what a bench engineer reads in a bill of materials before
// ordering:
//  - every resistor that holds a share of the bus or of the line stays
//    within its working voltage (the maker's limiting element voltage, DC
//    or peak): the start-up resistor RSUPPLY the highest bus less the
//    controller's 15 V supply (the highest battery voltage, or the highest
//    line's peak where the bus is the rectified line itself), shared with
//    the QL4080's RAR below it in the chain to the LSN pin, the bus
//    dividers (RFB1 + RFB2 + RBUS, RFB1 + RFB2 + RFB3, RBUS + RVDC, R3 + R4
//    + RBUS) each its share of the highest bus, the balancing resistors
//    RBAL1 and RBAL2 half of it, RDC from the lamps' return half of it;
//  - every capacitor and resistor value reads as makers write it ("1 uF",
//    not "1000 nF").
// A resistor that names its voltage ("0.5W, 350V", "500V") works to it;
// one that names only its power works to what a film resistor of that size
// is made for (kWorkingVoltages).
#include <QString>
#include <QStringList>
#include <optional>

#include "components/variable_store.h"

namespace orv::test {

struct DesignFacts;

// Axial film resistors' limiting element voltage by size, as makers' data
// sheets give it for their general-purpose metal-film and carbon-film
// parts: up to 0.25 W 200 V, 0.5 W 350 V, 1 W to 3 W 500 V.
struct PowerClass {
  double watts, volts;
};
inline constexpr PowerClass kWorkingVoltages[] = {{0.25, 200}, {0.5, 350}, {3, 500}};

// A resistor's working voltage: the voltage its rating or its description
// names, else that of its power class; nothing when it names neither.
std::optional<double> workingVoltage(const components::ComponentVariable& v);
void resistorsWithinTheirWorkingVoltage(const DesignFacts& d, QStringList& out);
// The bill writes no rating on a line of the plain type "Resistor" (the
// bill's rule); a resistor of those above that carries more than the
// smallest chip resistors work to has a type that keeps its rating.
inline constexpr double kSmallestWorkingVoltage = 50;
void resistorsRatedInTheBill(const DesignFacts& d, QStringList& out);

// The PFC choke LPFC is rated for the most its current limit lets through
// before it trips: 0.5 V over RS with the controllers' threshold 10 % high
// and RS 1 % low (as currentLimitsAboveTheirPeak takes its lowest), else
// it saturates before the limit acts.
double highestTrip(double rsOhms);
void pfcChokeRatedForItsLimit(const DesignFacts& d, QStringList& out);
// The PFC choke as wound (turns, AL, the core's Ae) stays below the
// designer's 0.3 T at that highest trip, where a ferrite still takes it,
// and the designer's "Peak Flux Density" shows that flux (to its whole mT),
// not the lower one at the peak.
void pfcChokeBelowSaturationAtItsLimit(const DesignFacts& d, QStringList& out);
// The push-pull converter's output choke LOUT likewise, for the highest trip
// of U2's limit on RS (the same 0.5 V +/-10 % over a 1 % part) seen through
// T1's turns, one primary half's over the secondary's.
void outputChokeRatedForItsLimit(const DesignFacts& d, QStringList& out);

void valuesAsMakersWriteThem(const DesignFacts& d, QStringList& out);

// The PFC choke's auxiliary winding as the inductor designer winds it (the
// turns the winding's rule gives for the main turns it wound, which the
// bill sizes its resistor for, where it gives none), and its highest swing,
// the highest bus over the turns ratio (while the switch is off at the
// line's zero). Nothing for a design without a PFC stage or a PFC choke
// wound.
struct ZcdWinding {
  double mainTurns = 0, auxTurns = 0;
  double billTurns = 0;  // the rule's, which the bill's RZCD is sized for
  double swingV = 0;
  QString what;
};
std::optional<ZcdWinding> zcdWinding(const DesignFacts& d);
// Every design with a PFC stage takes that winding to its controller's
// zero-current detector through RZCD, sized for the turns the designer
// winds, which holds the pin's current to the 3 mA its clamps take for good
// at the highest swing with the resistor 5 % low. (Its dissipation and
// working voltage are judged with the other resistors'.)
inline constexpr double kZcdClampCurrentA = 3e-3;
void zcdResistorHoldsThePin(const DesignFacts& d, QStringList& out);

}  // namespace orv::test
