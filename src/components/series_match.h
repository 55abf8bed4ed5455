#pragma once
// The calculator's preferred-value matching: the shared E12/E24 search of
// core/eseries with the calculator's messages, and the helpers that turn a
// component's series settings into the series to use.
#include <QString>
#include <cstdint>

namespace orv {
class Messenger;
}

namespace orv::components {

// Series selector: 0 or 12 E12, 1 or 24 E24; 0 and 1 are rewritten to 12
// and 24 in the caller's variable. An unknown selector is told ("Unknown
// series parameter in find_nearest_...") and the value comes back
// unchanged. A value that is not finite raises VbError.
double findNearestResistor(double value, int& series, Messenger* messenger);
double findNearestCapacitor(double value, int& series, Messenger* messenger);

// "e12" -> 4, "e24" -> 8 (trimmed, any case), else 0.
int32_t returnForceTypeBits(const QString& forceType);
// Bit 4 forces E12 (0), else bit 8 E24 (1), else the selected series.
int overrideSeriesBasedOnBitSettings(int selected, int32_t flags);

}  // namespace orv::components
