#pragma once
// Reads the physical inputs of a calculation (powers, voltages, currents,
// frequencies, times, L and C) and refuses the ones that cannot be designed
// with: a negative lamp power would otherwise "complete" with a tank of its
// own, and text or a non-finite number would stop the calculation half-way
// with a message that names nothing.
//
// A calculation reads its inputs through one check, then asks it; every
// refused field is one line of a single message, named the way the
// missing-inputs list names it ("Advanced Screen : Preheat Current").
// An empty field still goes to the missing-inputs list and reads as 0.
#include <QString>
#include <QStringList>

namespace orv {

class Messenger;
class ValueField;

class QuantityCheck {
 public:
  // The value of a quantity that must be greater than 0 (0 when refused).
  // Without reportIfEmpty an empty field reads as 0 and is not listed.
  double positive(ValueField& field, bool reportIfEmpty = true);
  // Any finite number, of any sign (0 when refused).
  double finite(ValueField& field, bool reportIfEmpty = true);

  // A refusal the caller found itself, one line as lines() holds them.
  void refuse(const QString& line) {
    if (!lines_.contains(line)) lines_ << line;
  }

  bool ok() const { return lines_.isEmpty(); }
  // One line per refused field: "<Form> Screen : <caption> : <reason>".
  const QStringList& lines() const { return lines_; }
  // The refused fields under `heading`, one a line; empty when none.
  QString message(const QString& heading) const;
  // Shows message(heading) once (OK, picture 0) when something was refused;
  // true when nothing was.
  bool report(Messenger* messenger, const QString& owner, const QString& heading) const;

 private:
  double read(ValueField& field, bool mustBePositive, bool reportIfEmpty);
  QStringList lines_;
};

}  // namespace orv
