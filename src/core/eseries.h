#pragma once
// E12/E24 preferred-value matching, shared by the IC models, the PFC sizing
// and the component calculator.
#include <QString>

namespace orv::eseries {

// Series code: 0 or 12 mean E12, 1 or 24 mean E24; 0 and 1 are rewritten
// to 12 and 24 in the caller's variable.
// Nearest resistor: series values times the decades 0.001 .. 1e7; the first
// candidate in ascending order wins a tie. Returns false for an unknown
// series, *out not written (the caller shows "Unknown series parameter in
// find_nearest_resistor").
bool nearestResistor(double value, int& series, double* out);
// Nearest capacitor: series values times the decades 1e-10 .. 1e6, distance
// compared in single precision, the first found winning a tie. Returns false
// for an unknown series (the value is then returned unchanged in *out).
// Both raise VbError for a value that is not finite; the capacitor search
// also when a distance does not fit single precision.
bool nearestCapacitor(double value, int& series, double* out);

}  // namespace orv::eseries
