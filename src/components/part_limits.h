#pragma once
// What a design's parts stand of the DC bus and the line: the highest bus
// and the highest line at which every part that carries them is still
// within the largest voltage rating its bill rows offer. A
// bus typed as 4000 V instead of 400 V otherwise made a bill of 650 V
// switches, 500 V bus capacitors and a 630 V DC block without a word.
//
// A part's highest stress follows the bill checks of a bench engineer: the
// half-bridge, PFC and halogen switches, the boost and bootstrap diodes, the
// bus capacitor, the snubbers and the start-up resistor carry the bus at the
// highest line; the DC block, two bus capacitors in series, their balancing
// resistors, the end-of-life sense resistor and each of the bus divider's
// two top resistors half of it; the bridge rectifier and the rectified
// line's film capacitor the line's peak; the X2 capacitor and the varistor
// the line itself. The bus at the highest line is the PFC bus (or the line's
// peak, should that be above it), the line's peak behind a rectifier, twice
// it behind a doubler, the converter's bus from the battery; a push-pull
// switch blocks twice the battery. A part stands up to its DC or peak
// rating (a part rated in VAC: the line up to its rating, its peak against
// a DC stress); the margin a design keeps below it is the rows' own choice
// of class (a 450 V bus takes 500 V bus capacitors).
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <vector>

namespace orv {
class FormModel;
}

namespace orv::components {

// The texts of a bill row that can name its voltage rating (a script's
// literal texts included, which write the switches' 400, 500 and 650 V
// classes).
struct RatingTexts {
  QString rating, value, description, generatorCode;
};

// The largest voltage any of the texts names ("650V", "1.2kV", "275VAC");
// nothing when none does.
struct RatedVolts {
  double volts = 0;
  bool ac = false;  // rated in VAC, for the line's rms
};
std::optional<RatedVolts> largestRating(const RatingTexts& texts);

// One designator of a design's bill with the largest rating its row names,
// which the row finds once for every design it serves.
struct OfferedPart {
  QString reference;
  std::optional<RatedVolts> rating;
};

// Whether a designator is the stem alone or the stem numbered: "CDC" names
// CDC, CDC1 and CDC2; "D" names D1 .. D4 but not DPFC.
bool named(const QString& ref, const char* stem);

// How the input makes the bus: a boost PFC stage, a rectifier (smoothed or
// not), a voltage doubler, or the push-pull converter from a battery.
enum class InputKind { Pfc, Rectifier, Doubler, Battery };
// From the input's key (line_input_schematic) and its PFC flag.
InputKind inputKindOf(const QString& inputKey, bool pfc);

// The highest value one typed quantity may take, and the part that sets it.
struct StandLimit {
  double volts = std::numeric_limits<double>::infinity();
  QString part;    // "CBUS"
  QString rating;  // its largest rating: "500V"
  bool known() const { return part.size() > 0; }
};
struct StandLimits {
  StandLimit bus;   // any DC bus of the design (V)
  StandLimit line;  // the highest line (V rms, or the battery's DC)
};
StandLimits standLimits(const std::vector<OfferedPart>& parts, InputKind kind);

// One line per field of the advanced screen whose value is past what the
// parts stand: the DC buses the design reads and the highest line, each
// "Advanced Screen : <caption> : <value> V is above ..." naming the highest
// value and the part that sets it. Empty when every one is within them.
QStringList valuesPastTheParts(const StandLimits& limits, const FormModel& advanced);

}  // namespace orv::components
