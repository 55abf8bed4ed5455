#include "bench_checks.h"

#include <cmath>

#include "core/si.h"
#include "design_checks.h"

namespace orv::test {

using components::ComponentVariable;

void valuesAsMakersWriteThem(const DesignFacts& d, QStringList& out) {
  // The bill writes a value as its number to two places in the prefix its
  // magnitude takes. A makers' catalogue writes no number of 1000 or more
  // in a prefix with a larger one above it (1 uF, not 1000 nF; 1 MOhm, not
  // 1000 KOhm), pF and uF aside (1000 pF, 2200 uF), and no millifarad.
  for (const ComponentVariable& v : d.parts) {
    const bool capacitor = v.valueunit == QLatin1String("F");
    if ((!capacitor && v.valueunit != QLatin1String("Ohm")) || !v.value.isNumber()) continue;
    const double shown = si::roundToDigits(si::scaleValue(v.value), 2).toDouble();
    const QString prefix = si::prefix(v.value).trimmed();
    const bool larger = prefix == QLatin1String("n") || prefix == QLatin1String("K") ||
                        (!capacitor && prefix.isEmpty());
    if ((larger && std::abs(shown) >= 1000) || (capacitor && prefix == QLatin1String("m")))
      out << QString("%1 reads \"%2 %3%4\"").arg(v.reference, QString::number(shown), prefix, v.valueunit);
  }
}

}  // namespace orv::test
