#pragma once
// The PFC choke's auxiliary winding and the resistor that takes it to the
// controller's zero-current detector (ZCD), one rule for the two that
// depend on it: the inductor designer, which winds the choke, and the bill,
// which sizes the resistor from the winding.
//
// While the switch is off the winding gives (Vbus - Vin) Na / Np: the
// detector arms above its threshold and fires as the choke's current ends
// and the winding swings down. That voltage is least at the crest of the
// highest line (25 V on a 400 V bus behind 265 V), so the winding has the
// turns that keep it at 1.5 times the arming threshold there. While the
// switch is on it gives -Vin Na / Np, at most the highest line's crest over
// the ratio; after the switch it gives up to Vbus Na / Np at the line's zero.
// The pin clamps both swings, so the resistor takes the winding's highest
// swing at no more than the current the clamps carry.
#include "core/checked_num.h"

namespace orv::ic::zcd {

// The detector of the transition-mode PFC controllers (U2, and the
// controllers with a PFC stage of their own): class figures, not one
// maker's part. It arms when its pin rises through about 2.1 V (the
// threshold's spread and the winding's ringing are inside the 1.5 times
// margin below); its clamps, about 5.7 V above ground and a diode's drop
// below, take a few milliamperes for good and more only briefly, so the
// resistor holds the pin's current to 3 mA.
inline constexpr double kArmingThreshold = 2.1;  // V
inline constexpr double kClampCurrent = 3e-3;    // A
// The winding's least swing over the arming threshold.
inline constexpr double kArmingMargin = 1.5;
// The resistor is a 5 % part: at its lowest it still holds the pin's
// current to kClampCurrent.
inline constexpr double kResistorLow = 0.95;

// The auxiliary winding's turns for `mainTurns` on the choke, the bus (V)
// and the highest line (V rms): at least one. Raises for a bus that is not
// above the highest line's crest (no boost stage can make it) or turns that
// are not positive.
Num auxTurns(Num mainTurns, Num busV, Num maxLineV);
// The winding's highest swing (V): the larger of the bus and the highest
// line's crest, over the turns ratio. Raises for main turns that are not
// positive.
Num auxPeakVoltage(Num mainTurns, Num auxTurns, Num busV, Num maxLineV);
// The resistor into the ZCD pin for the winding's highest swing: the E24
// value at or above the one that holds the pin's current to what its clamps
// take with the resistor 5 % low. Raises for a swing that is not positive.
Num seriesResistor(Num auxPeakV);
// The pin's highest current through `ohms` at the highest swing, the
// resistor at its lowest (A).
Num pinCurrent(Num auxPeakV, Num ohms);
// The most it dissipates on average (W). Over a switching period the
// transition mode balances the choke's volt-seconds, Vin ton = (Vbus - Vin)
// toff, so the resistor's mean square voltage, (Vin n)^2 for ton and
// ((Vbus - Vin) n)^2 for toff (n = Na / Np, the clamps' few volts taken as
// none), is n^2 Vin (Vbus - Vin): at most (n Vbus)^2 / 4, a quarter of the
// highest swing's square, at Vin = Vbus / 2. Raises for a zero resistor.
Num seriesResistorPower(Num auxPeakV, Num ohms);
// Its film resistor's rating, as the bill writes it ("0.25W, 200V"): twice
// what it dissipates, the highest swing at most 80 % of the working voltage.
QString seriesResistorRating(Num auxPeakV, Num ohms);

}  // namespace orv::ic::zcd
