#pragma once
// The length unit in which a design was typed: the answer 1 to 4 to
// " Enter length units: 1 in., 2 ft., 3 mm, 4 m ".

#include <cstdint>
#include <string_view>

namespace gregorian {

struct LengthUnit {
  std::int32_t code;
  std::string_view label;  // the unit's symbol; reports and files pad it to their layout
  float metres;            // metres per unit
};

// Metres per unit as defined (the inch exactly 0.0254 m), for calculations in
// double precision: the single-precision factors above are the dialog's.
inline double exactMetres(const LengthUnit& unit) {
  static constexpr double kExact[] = {0.0254, 0.3048, 0.001, 1.0};
  return unit.code >= 1 && unit.code <= 4 ? kExact[unit.code - 1] : 0.0;
}

// The unit of a code, or nullptr for a code outside 1 to 4.
inline const LengthUnit* lengthUnitFor(std::int32_t code) {
  static constexpr LengthUnit kUnits[] = {
      {1, "in", 0.0254f},
      {2, "ft", 0.3048f},
      {3, "mm", 0.001f},
      {4, "m", 1.0f},
  };
  if (code < 1 || code > 4) return nullptr;
  return &kUnits[code - 1];
}

}  // namespace gregorian
