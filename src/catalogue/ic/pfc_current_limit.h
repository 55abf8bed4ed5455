#pragma once
// The PFC switch's current limit, one rule for the two that depend on it:
// the bill's sense resistor RS and choke rating, and the inductor designer,
// which winds the choke before RS is known. RS sets the limit at 0.5 V
// over RS. It is sized for 1.2 times the choke's design peak and taken as
// its nearest E24 value, so the limit sits at 1.14 to 1.26 times the peak
// (and still above the peak with the controller's threshold 10 % low and RS
// 1 % high). At its highest, the threshold 10 % high and RS 1 % low, it lets
// 0.55 V / (0.99 RS) through before it trips: up to 1.42 times the peak. A
// choke wound for the peak alone saturates before the limit acts.
#include "core/checked_num.h"

namespace orv::ic {

// RS for a design peak (A): the nearest E24 value of 0.5 V / (1.2 Ipk).
// Raises for a peak that is zero, negative or not finite.
Num pfcSenseResistor(Num peakA);
// The most RS lets through before the limit trips: 0.55 V / (0.99 RS).
// Raises for a zero resistor.
Num pfcHighestTrip(Num rsOhms);
// Both: the highest trip of the RS a design peak gets.
Num pfcLimitCurrent(Num peakA);

}  // namespace orv::ic
