#pragma once
// The pattern against the angle from the axis at a given frequency, and the
// directivity of the antenna without diffraction loss.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "dialog_method/aperture.h"
#include "dialog_method/integral.h"
#include "dialog_method/uspace.h"
#include "geometry/design.h"
#include "geometry/length_unit.h"
#include "geometry/range.h"

namespace gregorian {

// Wavelength in the design's length unit.
float wavelength(float frequencyGHz, const LengthUnit& unit);

// 10 log10((pi D/lambda)^2) plus the spillover and taper losses. The taper is
// referred to the full disc and already counts the subreflector's shadow as
// unlit, so the blockage is not taken off the area a second time.
float directivityDb(const GregorianDesign& design, const ApertureDistribution& aperture,
                    float lambda);

// The directivity block of an angular pattern.
struct Directivity {
  float mainDiameter = 0.0f;  // as typed, in unit
  LengthUnit unit;
  float frequencyGHz = 0.0f;
  float wavelength = 0.0f;  // in unit
  float directivityDb = 0.0f;
};

Directivity computeDirectivity(const GregorianDesign& design,
                               const ApertureDistribution& aperture, float frequencyGHz,
                               const LengthUnit& unit);

// An angular table: rows at the angles of range (degrees), normalised to the
// on-axis value, or absolute (the directivity added). It carries the
// directivity block it belongs to: the diameter, unit, frequency and
// wavelength its angles depend on.
struct AngularPattern {
  Directivity directivity;
  bool normalised = true;
  SteppedRange range;
};

// Rows are computed this many at a time (several at once in vector lanes)
// and handed out before the next ones, so memory stays bounded whatever the
// count.
inline constexpr std::int32_t kAngularBlock = 256;

// What every row of a table shares: the aperture's radial samples and the
// normalisation 1/E(0).
struct AngularSamples {
  RadialSamples radial;
  float normalisation = 0.0f;
};

AngularSamples angularSamples(const ApertureDistribution& aperture);

// Rows first to first + out.size() - 1 (0-based) of the table, at most
// kAngularBlock of them.
void computeAngularRows(const AngularPattern& pattern, const AngularSamples& samples,
                        std::int32_t first, std::span<PatternRow> out);

// Hands every row to onRow in order.
template <typename OnRow>
void forEachAngularRow(const AngularPattern& pattern,
                       const ApertureDistribution& aperture, OnRow&& onRow) {
  const AngularSamples samples = angularSamples(aperture);
  std::array<PatternRow, kAngularBlock> block;
  const std::int32_t rows = pattern.range.rows();
  for (std::int32_t first = 0; first < rows; first += kAngularBlock) {
    const std::int32_t n = std::min(kAngularBlock, rows - first);
    const std::span<PatternRow> out(block.data(), static_cast<std::size_t>(n));
    computeAngularRows(pattern, samples, first, out);
    for (const PatternRow& row : out) onRow(row);
  }
}

}  // namespace gregorian
