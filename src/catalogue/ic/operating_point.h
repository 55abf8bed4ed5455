#pragma once
// The operating-point members: the same formulas for every IC (the generic
// model holds the ten `calculate_*` members; the dimming ICs add the
// minimum-run-frequency member).
#include "catalogue/ic/ic_model.h"

namespace orv::ic::op {

ModelResult resonance(const Args& a, const ModelEnv&);
ModelResult preheatFrequency(const Args& a, const ModelEnv&);
ModelResult preheatVoltage(const Args& a, const ModelEnv&);
ModelResult ignitionFrequency(const Args& a, const ModelEnv&);
ModelResult ignitionCurrent(const Args& a, const ModelEnv&);
ModelResult runFrequency(const Args& a, const ModelEnv&);
ModelResult lampResistance(const Args& a, const ModelEnv&);
ModelResult inductance(const Args& a, const ModelEnv&);
ModelResult phiMax(const Args& a, const ModelEnv&);
ModelResult phiMin(const Args& a, const ModelEnv&);
ModelResult minRunFrequency(const Args& a, const ModelEnv&);

// The members in the generic model's order, and the one the dimming ICs add.
inline constexpr Member kResonance{"calculate_resonance", 2, &resonance};
inline constexpr Member kPreheatFrequency{"calculate_preheat_frequency", 3, &preheatFrequency};
inline constexpr Member kPreheatVoltage{"calculate_preheat_voltage", 4, &preheatVoltage};
inline constexpr Member kIgnitionFrequency{"calculate_ignition_frequency", 4, &ignitionFrequency};
inline constexpr Member kIgnitionCurrent{"calculate_ignition_current", 3, &ignitionCurrent};
inline constexpr Member kRunFrequency{"calculate_run_frequency", 6, &runFrequency};
inline constexpr Member kLampResistance{"calculate_lamp_resistance", 2, &lampResistance};
inline constexpr Member kInductance{"calculate_l", 4, &inductance};
inline constexpr Member kPhiMax{"calculate_phimax", 5, &phiMax};
inline constexpr Member kPhiMin{"calculate_phimin", 6, &phiMin};
inline constexpr Member kMinRunFrequency{"calculate_min_run_frequency", 8, &minRunFrequency};

}  // namespace orv::ic::op
