#pragma once
// What a buyer reads on a bill line before ordering the part, and a winder
// before winding it:
//  - the PFC boost diode DPFC is rated for the current it carries: its rms
//    current at the lowest line in transition mode, at most 80 % of its
//    forward current rating;
//  - the line varistor RV1 is of the class that suits the line: the
//    smallest maximum continuous voltage at or above the highest line, so
//    that it clamps a surge as low as the line allows;
//  - every number on a bill line reads the value computed to three
//    significant figures at least (0.324 Ohm as "0.324 Ohm", not "0.32");
//  - the halogen converter's output transformer T1 and the balance
//    transformer T2 name what a transformer maker winds them from: the
//    turns ratio as built, the power or the frequency, the currents, and
//    T2 the voltage between its windings while one lamp has struck and the
//    other has not.
#include <QString>
#include <QStringList>
#include <optional>

namespace orv::test {

struct DesignFacts;

// The share of its current rating a diode carries at its highest current.
inline constexpr double kCurrentDerating = 0.8;

// A boost diode's rms current in transition mode at the line Vin (rms): the
// choke's triangles of peak Ipk sqrt 2 |sin| reach the diode while the
// switch is off, a share 4 sqrt 2 Vin / (9 pi Vbus) of Ipk^2 over the line's
// half period.
double boostDiodeRms(double peakA, double lineV, double busV);
void pfcDiodeRatedForItsCurrent(const DesignFacts& d, QStringList& out);

// The classes of line varistors by their maximum continuous voltage (VAC),
// as makers' disc series are sold.
inline constexpr double kVaristorClasses[] = {130, 150, 175, 230, 250, 275, 300, 320, 385, 420, 460};
// The smallest class at or above the highest line; nothing above them all.
std::optional<double> varistorClassFor(double highestLineV);
void varistorSuitsTheLine(const DesignFacts& d, QStringList& out);

// The number a value text reads in base units: "0.324 Ohm", "1.5 M Ohm",
// "4.7 uF"; nothing for a text that is no number in the unit.
std::optional<double> readValue(const QString& text, const QString& unit);
void valuesReadToThreeFigures(const DesignFacts& d, QStringList& out);

// T1 of the halogen converter: the half-bridge puts half the rectified line
// on the primary, so the lamp's rms voltage at the nominal line (the middle
// of the input's range) needs a ratio of half the line over it. The currents
// at the highest line, the lamp taken as a resistor (a filament's current
// rises less with the voltage).
void transformersSpecified(const DesignFacts& d, QStringList& out);

}  // namespace orv::test
