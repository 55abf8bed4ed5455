#pragma once
// What distinguishes the ten controller ICs outside their calculation
// members: one row per target index, read by the operating-point search,
// the PFC sizing and the screens' layout. A rule that depends on the IC asks
// this table; no caller compares target numbers itself.
#include <array>
#include <string_view>

namespace orv::ic {

inline constexpr int kTargetCount = 10;

// How the start frequency follows from the chosen operating points.
enum class StartFrequencyRule {
  PreheatPlus25k,   // preheat frequency + 25 kHz
  PreheatTimes1_7,  // preheat frequency x 1.7
  Fixed100k,        // 100 kHz
  RunTimes2_5,      // run frequency x 2.5
};

// How the boost PFC inductor is sized from the line voltages.
enum class PfcInductorRule {
  NominalLine,          // continuous mode at the nominal line voltage
  MinimumLineBoundary,  // boundary mode at the minimum line voltage
  NominalLineFixedOnTime,  // from the nominal line voltage over a fixed 8 ms factor
};

// What the search's warning offers when the run frequency ends up well above
// the ignition frequency.
enum class HighRunAdvice {
  None,
  OtherIcOrVoltageMode,  // choose the IC that allows it, or voltage-mode preheat
  VoltageMode,           // voltage-mode preheat
  ManualLc,              // only L and C entered by hand
};

struct TargetTraits {
  const char* name;            // as Target:Info's `target` column holds it
  bool searched;               // has an operating-point search at all
  bool dimming;                // designed at a maximum and a minimum dimming level
  bool startCapacitor;         // starts from a start capacitor, no preheat point
  bool boundaryPfc;            // PFC frequency varies over the line cycle
  bool fixedBallastFrequency;  // ballast run frequency fixed at 40 kHz
  bool choosesByMargin;        // picks L and C by ignition margin
  StartFrequencyRule startFrequency;
  PfcInductorRule pfcInductor;
  bool pfcOnTime;              // the PFC switch's longest on-time is shown
  bool pfcCompensation;        // the PFC compensation capacitor is sized
  HighRunAdvice highRunAdvice;
  const char* advisedIc;       // the IC that HighRunAdvice::OtherIcOrVoltageMode names
  bool graphAxisFromStart;     // the operating-point graph's axis ends 10 kHz above the start frequency
  bool ignitionFromPreheat;    // the calculator keeps the ignition time at 0.4 x the preheat time
};

// clang-format off
inline constexpr std::array<TargetTraits, kTargetCount> kTargetTraits{{
  //  name     search dim    startC boundary fixedF margin start frequency                    PFC inductor                            onTime comp   high run advice, advised IC, graph axis from start, ignition from preheat
  {"QL4020", true,  false, false, false, false, false, StartFrequencyRule::PreheatTimes1_7, PfcInductorRule::NominalLine,            false, false, HighRunAdvice::None, nullptr, false, false},
  {"QL4010", true,  false, false, false, false, true,  StartFrequencyRule::PreheatPlus25k,  PfcInductorRule::NominalLine,            false, false, HighRunAdvice::OtherIcOrVoltageMode, "QL4020", false, false},
  {"QL4050", true,  true,  false, false, false, false, StartFrequencyRule::Fixed100k,       PfcInductorRule::NominalLine,            false, false, HighRunAdvice::None, nullptr, false, false},
  {"QL4030", true,  false, false, true,  true,  true,  StartFrequencyRule::PreheatPlus25k,  PfcInductorRule::MinimumLineBoundary,    true,  true,  HighRunAdvice::VoltageMode, nullptr, false, false},
  {"QL4040", true,  false, false, true,  false, false, StartFrequencyRule::PreheatTimes1_7, PfcInductorRule::MinimumLineBoundary,    true,  false, HighRunAdvice::None, nullptr, false, false},
  {"QL4060", true,  false, true,  false, false, true,  StartFrequencyRule::RunTimes2_5,     PfcInductorRule::NominalLine,            false, false, HighRunAdvice::ManualLc, nullptr, true, false},
  {"QL4070", false, false, false, false, false, false, StartFrequencyRule::PreheatPlus25k,  PfcInductorRule::NominalLine,            false, false, HighRunAdvice::None, nullptr, false, false},
  {"QL4080", true,  false, false, true,  true,  true,  StartFrequencyRule::PreheatPlus25k,  PfcInductorRule::NominalLineFixedOnTime, true,  false, HighRunAdvice::VoltageMode, nullptr, false, true},
  {"QL4090", true,  true,  false, true,  true,  true,  StartFrequencyRule::PreheatPlus25k,  PfcInductorRule::NominalLine,            false, false, HighRunAdvice::None, nullptr, false, true},
  {"QL4100", true,  true,  true,  false, false, true,  StartFrequencyRule::RunTimes2_5,     PfcInductorRule::NominalLine,            false, false, HighRunAdvice::None, nullptr, false, false},
}};
// clang-format on

// The row of a target index; nullptr outside 0..9.
constexpr const TargetTraits* targetTraits(int targetIndex) {
  return targetIndex >= 0 && targetIndex < kTargetCount ? &kTargetTraits[static_cast<std::size_t>(targetIndex)]
                                                        : nullptr;
}

// The target index of an IC's name; -1 for a name that is none of the ten.
constexpr int targetIndexOf(std::string_view name) {
  for (int t = 0; t < kTargetCount; ++t)
    if (name == kTargetTraits[static_cast<std::size_t>(t)].name) return t;
  return -1;
}

constexpr bool isDimmingTarget(int t) { return targetTraits(t) && targetTraits(t)->dimming; }
constexpr bool isStartCapTarget(int t) { return targetTraits(t) && targetTraits(t)->startCapacitor; }
constexpr bool isBoundaryPfcTarget(int t) { return targetTraits(t) && targetTraits(t)->boundaryPfc; }
constexpr bool tiesIgnitionToPreheat(int t) { return targetTraits(t) && targetTraits(t)->ignitionFromPreheat; }

}  // namespace orv::ic
