/*
 * Counts and numbers the combinations of a trade study without building them. Each design
 * contributes the product of the sizes of the axes that apply to it, and the designs follow in
 * order. locateCombination turns a global index into a design and one mixed-radix choice per axis.
 * combinationStudy turns that choice into a one-design study with those values applied. Counts
 * saturate at the largest uint64 rather than wrap.
 */
#include "study/combinations.h"

#include <limits>

namespace gregorian {

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// Returns the saturated value instead of wrapping when a*b would overflow; an a of 0 gives 0
// without dividing.
std::uint64_t saturatedProduct(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > kSaturated / a) return kSaturated;
  return a * b;
}

// A design with no applicable axis has one combination. Any applicable axis of size 0 makes its
// count 0.
std::uint64_t designCombinations(const Study& study, std::size_t design) {
  std::uint64_t product = 1;
  for (const Axis& axis : study.axes) {
    if (axisApplies(axis, design)) product = saturatedProduct(product, axis.size());
  }
  return product;
}

// field as it names the same number in a study of one design.
FieldRef inOneDesign(FieldRef field) {
  // A design-specific field is pointed at index 0, the only design of the one-design study; a
  // negative (study-wide) design is left as it is.
  if (field.design >= 0) field.design = 0;
  return field;
}

}  // namespace

bool axisApplies(const Axis& axis, std::size_t design) {
  return axis.field.design < 0 || static_cast<std::size_t>(axis.field.design) == design;
}

std::uint64_t combinationCount(const Study& study) {
  std::uint64_t total = 0;
  for (std::size_t d = 0; d < study.designs.size(); ++d) {
    const std::uint64_t count = designCombinations(study, d);
    // A saturating addition: once the total would pass the largest value, it stays there.
    total = count > kSaturated - total ? kSaturated : total + count;
  }
  return total;
}

Combination locateCombination(const Study& study, std::uint64_t index) {
  Combination combination;
  combination.choices.assign(study.axes.size(), 0);
  // Subtracts each design's count until the index falls within one, e.g. counts 4 and 6 with index
  // 7 give design 1 and remainder 3. An index past every count leaves the last design selected.
  for (std::size_t d = 0; d < study.designs.size(); ++d) {
    const std::uint64_t count = designCombinations(study, d);
    combination.design = d;
    if (index < count) break;
    index -= count;
  }
  // Mixed radix, the last axis the fastest digit.
  for (std::size_t a = study.axes.size(); a-- > 0;) {
    const Axis& axis = study.axes[a];
    // Size-0 axes are skipped so the modulo never divides by zero; their choice stays 0.
    if (!axisApplies(axis, combination.design) || axis.size() == 0) continue;
    combination.choices[a] = static_cast<std::size_t>(index % axis.size());
    index /= axis.size();
  }
  return combination;
}

Study combinationStudy(const Study& study, const Combination& combination) {
  Study one;
  one.fileName = study.fileName;
  one.overrides = study.overrides;
  one.log = study.log;
  one.logGiven = study.logGiven;
  one.unit = study.unit;
  one.detail = study.detail;
  one.surfaceRms = study.surfaceRms;
  one.blockageDiameter = study.blockageDiameter;
  one.optimise = study.optimise;
  // A design index out of range gives only the shared settings, with no design.
  if (combination.design >= study.designs.size()) return one;
  one.designs.push_back(study.designs[combination.design]);
  // The axes are read where they stand: a list of a million values is not
  // copied for every combination.
  for (std::size_t a = 0; a < study.axes.size(); ++a) {
    const Axis& axis = study.axes[a];
    if (!axisApplies(axis, combination.design)) continue;
    axis.apply(combination.choices[a], one, inOneDesign(axis.field));
  }
  // Free values tied to another design are dropped; study-wide ones and this design's are kept,
  // renumbered to design 0.
  for (const FreeValue& free : study.freeValues) {
    if (free.field.design >= 0 &&
        static_cast<std::size_t>(free.field.design) != combination.design)
      continue;
    FreeValue kept = free;
    kept.field = inOneDesign(kept.field);
    one.freeValues.push_back(kept);
  }
  return one;
}

}  // namespace gregorian
