#pragma once
// Curves read off small tables of points: "Lookup:<group>:<name>" with the
// columns Index and value, read in ascending Index order. Linear between
// the two points around x, and along the end segment outside the table.
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace orv {
class Database;
class Messenger;
}  // namespace orv

namespace orv::components {

class Trace;

using CurvePoints = std::vector<std::pair<float, float>>;  // (Index, value), ascending Index

// The curve at x, single precision. Needs at least two points. The nearest
// point decides the segment (the earlier one wins equal distances); outside
// [first, last] a warning line goes to the trace. Equal Index values around
// x raise VbError.
float interpolatePoints(const CurvePoints& points, double x, Trace* trace);

// Reads the table and interpolates. A missing or unreadable table, or one
// with fewer than two rows, is told (no owner, OK) and gives nullopt: a
// failure, never a value of 0.
std::optional<float> interpolate(Database& db, Messenger* messenger, const QString& group, const QString& name,
                                 double x, Trace* trace);
// interpolate() * multiplier / divisor in single precision; a divisor of 0
// raises VbError.
std::optional<float> lookupScaled(Database& db, Messenger* messenger, const QString& group, const QString& name,
                                  float multiplier, float divisor, double x, Trace* trace);

}  // namespace orv::components
