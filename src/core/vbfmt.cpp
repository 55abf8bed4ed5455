#include "core/vbfmt.h"

#include <cmath>
#include <charconv>

namespace orv::vbfmt {

QString generalNumber(double value, int significant) {
  if (value == 0.0) return QStringLiteral("0");
  if (!std::isfinite(value)) return value > 0 ? QStringLiteral("inf") : (value < 0 ? QStringLiteral("-inf") : QStringLiteral("nan"));
  // to_chars is locale-independent and matches printf's %g in the C locale.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
  QString s = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
  return s.replace(QLatin1Char('e'), QLatin1Char('E'));
}

}  // namespace orv::vbfmt
