#pragma once
// The bill of materials' parts as a bench engineer checks them before
// ordering: every capacitor, diode and switch rated for the voltage it
// carries in the design (the bus, half of it, the line's peak, the tank's
// ignition peak, twice a push-pull converter's input), and every resistor
// and capacitor a value of the series its tolerance implies (IEC 60063: E6
// at 20 %, E12 at 10 %, E24 at 5 %, E24 or E96 at 1 %; E24 without one).
//
// Each check adds one line per faulty part to `out`, naming the part and
// its figures; the design's name is the caller's.
#include <QString>
#include <QStringList>
#include <optional>

namespace orv::test {

struct DesignFacts;

void capacitorsRatedForTheirVoltage(const DesignFacts& d, QStringList& out);
void diodesRatedForTheirVoltage(const DesignFacts& d, QStringList& out);
void switchesRatedForTheirVoltage(const DesignFacts& d, QStringList& out);
void valuesInTheirSeries(const DesignFacts& d, QStringList& out);

// A voltage a BOM text names: "450V", "1.2kV", "275VAC" (rms), "50V C0G".
struct Volts {
  double volts = 0;
  bool ac = false;
};
std::optional<Volts> voltsIn(const QString& text);

}  // namespace orv::test
