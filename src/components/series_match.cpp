/*
 * Wraps the shared series search so that an unknown selector produces a message and leaves the
 * value as it was, and turns force settings into a selector.
 */
#include "components/series_match.h"

#include "components/variable_store.h"
#include "core/eseries.h"
#include "core/forms/window_names.h"
#include "core/services/messenger.h"

namespace orv::components {

namespace {
// Without a messenger the failure goes unreported, and the caller still gets its value back.
void tellUnknown(Messenger* messenger, const char* operation) {
  if (messenger)
    messenger->msg(QLatin1String(window::Calculator),
                   QStringLiteral("Unknown series parameter in %1").arg(QLatin1String(operation)), msg::Ok);
}
}  // namespace

double findNearestResistor(double value, int& series, Messenger* messenger) {
  double out = value;
  if (!eseries::nearestResistor(value, series, &out)) {
    tellUnknown(messenger, "find_nearest_resistor");
    return value;
  }
  return out;
}

double findNearestCapacitor(double value, int& series, Messenger* messenger) {
  double out = value;
  if (!eseries::nearestCapacitor(value, series, &out)) {
    tellUnknown(messenger, "find_nearest_capacitor");
    return value;
  }
  return out;
}

// Any other text, including an empty one, forces nothing.
int32_t returnForceTypeBits(const QString& forceType) {
  const QString t = forceType.trimmed().toLower();
  if (t == QLatin1String("e12")) return ForceE12;
  if (t == QLatin1String("e24")) return ForceE24;
  return 0;
}

// E12 is tested first, so flags of 12, with both bits set, give 0.
int overrideSeriesBasedOnBitSettings(int selected, int32_t flags) {
  if (flags & ForceE12) return 0;
  if (flags & ForceE24) return 1;
  return selected;
}

}  // namespace orv::components
