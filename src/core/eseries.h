#pragma once
// E-series preferred-value matching (E3 .. E96), shared by the IC models,
// the PFC sizing and the component calculator.
#include <QString>

namespace orv::eseries {

// What choosing E12 or E24 gives, as the options and the component
// calculator say it beside the choice: the bill follows the series a part's
// tolerance is sold in (finerForTolerance, toleranceCap).
inline constexpr char kSeriesChoiceNote[] =
    "E24 takes 1 % resistors in E96 and 2 % ones in E48, as they are sold; 10 % parts come in E12 and 20 % ones "
    "in E6. The trace names each part matched in another series.";

// Series code: 0 or 12 mean E12, 1 or 24 mean E24; 0 and 1 are rewritten
// to 12 and 24 in the caller's variable. Any other code is unknown here (E3,
// E6, E48 and E96 are searched only by the tolerance's own helpers below).
// Candidates are visited decade by decade, series value by series value,
// ascending; candidate = decade * series value in double precision. The
// decades are built as the first one times 10, times 10 again, and so on (in
// double), so two capacitor decades are one ulp below 1e-5 and 1e-4; the
// results agree with a literal table up to that rounding.
// The first candidate is the result; a later one replaces it only when its
// distance is strictly smaller than the best distance, which is held in
// single precision. Near-ties therefore keep the smaller value (5.15 in E12
// gives 4.7, though 5.6 is nearer by a few ulps).
//
// Nearest resistor: decades 0.001 .. 1e7, candidate distance in double.
// Returns false for an unknown series, *out not written (the caller shows
// "Unknown series parameter in find_nearest_resistor").
bool nearestResistor(double value, int& series, double* out);
// Nearest capacitor: decades 1e-10 .. 1e6, candidate distance rounded to
// single precision first. Returns false for an unknown series (the value is
// then returned unchanged in *out).
// Both raise VbError for a value that is not finite, and when a distance
// does not fit single precision.
bool nearestCapacitor(double value, int& series, double* out);

// The series a part's tolerance text implies: the coarsest one whose steps
// the tolerance still separates (IEC 60063): above 20 % E3, above 10 % E6
// ("20%"), above 5 % E12 ("10%"), above 2 % E24 ("5%"), above 1 % E48
// ("2%"), else E96 ("1%"). The largest number of a text with a percent sign
// counts ("+80/-20%" is E3); 0 for a text without one ("", "trr 75ns").
int seriesForTolerance(const QString& tolerance);
// The coarser series (3, 6 or 12) that a part's tolerance caps the series
// code `series` (0 and 1 read as 12 and 24) at: a part sold at 20 % has no
// value between two E6 steps, whatever finer series the user chose. 0 when
// the tolerance leaves `series` as it is, and for an unknown code (so the
// selector's search still tells it).
int toleranceCap(int series, const QString& tolerance);
// The finer series (48 or 96) that a resistor of a 2 % or 1 % tolerance is
// sold in, where the series code asks for E24 (1 or 24), the finest a
// selector offers: E24's 10 % steps miss what a 1 % part sets (an
// oscillator's frequency) by up to 5 %, E96's by 1.2 % at most. 0 for any
// other code (E12 is the user's choice of coarse values) and for a wider
// tolerance.
int finerForTolerance(int series, const QString& tolerance);
// The nearest resistor and capacitor of a tolerance's series (3, 6, 12, 24,
// 48 or 96; the same searches as above). False, *out not written, for any
// other code.
bool nearestResistorInCap(double value, int series, double* out);
bool nearestCapacitorInCap(double value, int series, double* out);
// The smallest capacitor of such a series at or above `value`, for a
// capacitance that a rule gives as the least that will do (a value within a
// part in a million of a candidate is that candidate, so a series value
// computed with rounding stays itself). False, *out not written, for
// another code and for a value that is not positive or lies above the last
// decade; a value that is not finite raises VbError.
bool capacitorAtOrAbove(double value, int series, double* out);
// The same for a resistor a rule gives as the least that will do (decades
// 1 mOhm to 10 MOhm, the nearest search's).
bool resistorAtOrAbove(double value, int series, double* out);

}  // namespace orv::eseries
