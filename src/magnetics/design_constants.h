#pragma once
// What both designers assume about the parts they size: a MnZn power ferrite
// of initial permeability 2000, copper at 5 A/mm^2, formers filled to 80 %,
// and no wire thinner than 0.2 mm.
namespace orv::magnetics::design {

inline constexpr float kPi = 3.1415927f;       // single precision, as the formulas use it
inline constexpr float kCurrentDensity = 5;    // A/mm^2
inline constexpr double kMu0Scaled = 1.257;    // with 1e-9: AL in H from CF in 1/mm
inline constexpr double kMuInitial = 2000;
inline constexpr double kFill = 0.8;
inline constexpr double kSmallestWire = 0.2;   // mm

}  // namespace orv::magnetics::design
