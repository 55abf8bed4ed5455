#pragma once
// The bill of materials of the last successful component calculation: one
// line per group of identical components, and every reference designator
// added in call order. The calculator fills it; the bill-of-materials
// window, the schematic cross-check and the schematic view read it.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/text_key.h"
#include "core/value.h"

namespace orv::components {

struct BOMLine {
  int qty = 1;
  QString type;
  QString value;
  QString rating;  // always "" on a resistor line
  QString tolerance;
  QString reference;  // merged designators joined by "," without blanks
};

// The value text of a bill line for a number in base units: its number in
// the prefix its magnitude takes, then the prefix and the unit ("4.7 uF",
// "1.5 M Ohm"). The number is rounded to two decimals, or to as many as
// three significant figures take below 1 (0.115 Ohm reads "0.115 Ohm",
// which at two decimals read "0.12 Ohm", a value of no series and 4 % off),
// as makers write E48 and E96 values.
QString billValueText(const Value& number, const QString& unit);

class BomList {
 public:
  void reset();
  // Adds or merges one component. A line of type "resistor" (trimmed, any
  // case) carries no rating, so `rating` is cleared for the caller too. A
  // reference already on a line, alone or merged, adds nothing.
  void add(const QString& type, const QString& value, QString& rating, const QString& tolerance,
           const QString& reference);

  const std::vector<BOMLine>& lines() const { return lines_; }
  const QStringList& references() const { return references_; }
  bool isEmpty() const { return lines_.empty(); }

 private:
  std::vector<BOMLine> lines_;
  QStringList references_;
  // Each designator on a line (each ","-part of what was added) and the
  // first line that holds it: a reference is looked for in every line, and
  // a bill of materials has most of its parts on lines of their own.
  TextHash<size_t> firstLineOf_;
};

}  // namespace orv::components
