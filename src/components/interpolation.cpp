/*
 * Looks up a value on a curve stored as a database table of index and value pairs. The table is
 * read into points sorted by index, and the result lies on the straight line through the point
 * nearest to the lookup value and one neighbour. Beyond either end the line of the last two points
 * is continued, with a warning in the trace if there is one. Missing data gives a message and no
 * value, which the scaled lookup passes on.
 */
#include "components/interpolation.h"

#include <cmath>

#include "components/calc_trace.h"
#include "core/db/database.h"
#include "core/services/messenger.h"
#include "core/value.h"
#include "core/vbnum.h"

namespace orv::components {

// Needs at least two points in ascending index order, as interpolate() delivers them.
float interpolatePoints(const CurvePoints& points, double x, Trace* trace) {
  const float first = points.front().first;
  const float last = points.back().first;
  const float low = std::min(first, last);
  const float high = std::max(first, last);
  if (trace && x < low)
    trace->line(QStringLiteral("INTERPOLATION WARNING : Lookup index value (%1) is below initial table index (%2)")
                    .arg(Value(x).toText(), Value(low).toText()));
  if (trace && x > high)
    trace->line(QStringLiteral("INTERPOLATION WARNING : Lookup index value (%1) is above initial table index (%2)")
                    .arg(Value(x).toText(), Value(high).toText()));

  size_t b = 0;
  double bestDistance = std::fabs(static_cast<double>(points[0].first) - x);
  for (size_t i = 1; i < points.size(); ++i) {
    const double d = std::fabs(static_cast<double>(points[i].first) - x);
    // On a tie the earlier point stays: for 15 between 10 and 20 the base is 10.
    if (d < bestDistance) {
      bestDistance = d;
      b = i;
    }
  }
  if (static_cast<double>(points[b].first) == x) return points[b].second;
  size_t n = 0;
  if (x < points[b].first) {
    // An end point has no neighbour on the outer side, so the base moves one inward. With indexes
    // 10, 20, 30 and x = 5, the base becomes 20 and the neighbour 10.
    if (b == 0) b = 1;
    n = b - 1;
  } else {
    if (b == points.size() - 1) b = points.size() - 2;
    n = b + 1;
  }
  const double xb = points[b].first, yb = points[b].second;
  const double xn = points[n].first, yn = points[n].second;
  // For points (10, 1) and (20, 3) and x = 12 this is 1 + 2 * (2 / 10) = 1.4.
  return vb::csng(vb::add(yb, vb::mul(vb::sub(x, xb), vb::div(vb::sub(yn, yb), vb::sub(xn, xb)))));
}

std::optional<float> interpolate(Database& db, Messenger* messenger, const QString& group, const QString& name,
                                 double x, Trace* trace) {
  const QString table = QStringLiteral("Lookup:%1:%2").arg(group, name);
  auto tell = [&](const QString& text) {
    if (messenger) messenger->msg(QString(), text, msg::Ok);
  };
  // The table name comes from rule data: checked before it reaches SQL.
  std::optional<RowSet> rows;
  if (sql::isValidIdent(table) && db.tableExists(table))
    rows = db.selectQuiet(SqlStatement(QStringLiteral("SELECT \"Index\", \"value\" FROM %1 ORDER BY \"Index\"")
                                           .arg(sql::ident(table))));
  if (!rows || rows->recordCount() == 0) {
    tell(QStringLiteral("Could not read interpolation data from table : %1").arg(table));
    return std::nullopt;
  }
  CurvePoints points;
  points.reserve(static_cast<size_t>(rows->recordCount()));
  for (const auto& r : rows->rows())
    points.emplace_back(vb::csng(Value::fromVariant(r[0]).toDouble()), vb::csng(Value::fromVariant(r[1]).toDouble()));
  // A single point defines no line, and the index arithmetic in interpolatePoints() would run
  // below zero.
  if (points.size() < 2) {
    tell(QStringLiteral("Not enough interpolation values in table ... minimum of 2 required: %1").arg(table));
    return std::nullopt;
  }
  return interpolatePoints(points, x, trace);
}

std::optional<float> lookupScaled(Database& db, Messenger* messenger, const QString& group, const QString& name,
                                  float multiplier, float divisor, double x, Trace* trace) {
  const auto v = interpolate(db, messenger, group, name, x, trace);
  if (!v) return std::nullopt;
  // The product is rounded to single precision before the division; merging the two steps could
  // change the last digits.
  return vb::csng(vb::div(vb::csng(vb::mul(*v, multiplier)), divisor));
}

}  // namespace orv::components
