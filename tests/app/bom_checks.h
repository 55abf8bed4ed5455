#pragma once
// The bill of materials' parts as a bench engineer checks them before
// ordering: every capacitor, diode and switch at its highest stress in the
// design (the bus at the highest line, half of it, the line's peak, the
// resonant capacitor's ignition or start-up peak, twice a push-pull
// converter's input) carries at most 80 % of its voltage rating, and every
// resistor and capacitor has a value of the series its tolerance implies
// (IEC 60063: E6 at 20 %, E12 at 10 %, E24 at 5 %, E24 or E96 at 1 %; E24
// without one).
//
// The margin: semiconductors and capacitors, film, ceramic and electrolytic
// alike, at most 80 % of their DC or peak voltage rating at their highest
// stress (the usual derating for a ballast's ten-year life, and room for
// the switching overshoot and a line surge the varistor clamps). Line
// capacitors rated in VAC (X2) are rated for the mains itself: the highest
// line at most their rating.
//
// Each check adds one line per faulty part to `out`, naming the part and
// its figures; the design's name is the caller's.
#include <QString>
#include <QStringList>
#include <optional>

#include "components/variable_store.h"

namespace orv::test {

struct DesignFacts;

// The share of its voltage rating a part may carry at its highest stress.
inline constexpr double kVoltageDerating = 0.8;

// A voltage a part carries, and what it is.
struct Stress {
  double volts = 0;
  bool ac = false;  // rms of the line, else a DC or peak voltage
  QString what;
};

// The highest DC bus by input kind: the line's peak at the highest line
// behind a rectifier, twice it behind a voltage doubler, the PFC bus (or
// the highest line's peak, should that be above it), the DC input's bus at
// the highest battery voltage.
Stress highestBus(const DesignFacts& d);
// The DC input's bus at the highest battery voltage.
Stress dcBusAtHighestBattery(const DesignFacts& d);
// The resonant capacitor's highest voltage: the higher of the ignition peak
// and the start-up simulation's peak.
Stress resonantPeak(const DesignFacts& d);

void capacitorsRatedForTheirVoltage(const DesignFacts& d, QStringList& out);
void resonantCapacitorsRatedForTheirPeak(const DesignFacts& d, QStringList& out);
void diodesRatedForTheirVoltage(const DesignFacts& d, QStringList& out);
void switchesRatedForTheirVoltage(const DesignFacts& d, QStringList& out);
void valuesInTheirSeries(const DesignFacts& d, QStringList& out);
// Two electrolytics in series on the bus (CBUS1 over CBUS2 behind a PFC
// stage; a doubler's pair has the line at its midpoint) have a balancing
// resistor across each, RBAL1 and RBAL2 of one value, that holds each
// capacitor at most 80 % of its rating against their leakage: the leakage
// limit of an electrolytic, 0.01 uA per uF and volt at its rating, all in
// one capacitor 20 % above its value, none in the other, and the resistors
// apart by their tolerance. Each resistor dissipates at most its rating.
void seriesBusCapacitorsBalanced(const DesignFacts& d, QStringList& out);
// Behind a rectifier or a doubler the bus capacitors' rule gives the least
// capacitance that holds the bus up: the bill's value is at least what the
// IC model's member for that input answers.
void busCapacitorsAtLeastTheirRule(const DesignFacts& d, QStringList& out);

// A voltage a BOM text names: "450V", "1.2kV", "275VAC" (rms), "50V C0G".
struct Volts {
  double volts = 0;
  bool ac = false;
};
std::optional<Volts> voltsIn(const QString& text);
// The voltage a BOM line tells: its rating, else its description, else its
// value (a text, or a number in volts).
std::optional<Volts> ratingOf(const components::ComponentVariable& v);

}  // namespace orv::test
