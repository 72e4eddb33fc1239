#pragma once
// The ring-focus example of the budget tests: F = 540, D = 1800, Ds = 180
// (mm), full feed angle 120 degrees, the dialog's feed law fitted to 12 dB
// at half of 110 degrees, at 12 GHz.

#include <cmath>
#include <numbers>

#include "budget/beam.h"
#include "geometry/design.h"

namespace gregorian {

inline GregorianDesign ringFocusDesign() {
  return computeDesign({540.0f, 1800.0f, 180.0f, -120.0f}, 0.0f).design;
}

// P = -12/(20 log10(cos(110 degrees/4))) in double.
inline double ringFocusExponent() {
  return -12.0 / (20.0 * std::log10(std::cos(110.0 / 4.0 * std::numbers::pi / 180.0)));
}

// mm at 12 GHz.
inline double ringFocusWavelength() { return wavelengthInUnit(12.0, 0.001); }

}  // namespace gregorian
