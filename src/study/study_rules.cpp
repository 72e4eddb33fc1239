#include "study/study_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "export/champ_export.h"
#include "geometry/conics.h"
#include "geometry/design.h"
#include "geometry/displaced_rays.h"
#include "study/combinations.h"
#include "study/study_values.h"

namespace gregorian {

namespace {

std::string quotedKey(Field field) { return "\"" + std::string(keyOf(field)) + "\""; }

float slackOf(Field field) {
  return field == Field::Machining ? kMachiningSlack : kTableSlack;
}

bool isSpline(Field field) {
  return field == Field::SubSplineRange || field == Field::MainSplineRange;
}

StudyError errorAt(const Study& study, const Place& place, std::string what) {
  return {place, where(study, place), std::move(what)};
}

}  // namespace

std::string realRule(Field field, float value) {
  switch (studyValue(field).rule) {
    case ValueRule::Positive:
      if (!(value > 0.0f)) return quotedKey(field) + " must be greater than 0";
      return {};
    case ValueRule::NotNegative:
      if (!(value >= 0.0f)) return quotedKey(field) + " cannot be negative";
      return {};
    case ValueRule::Any:
      return {};
  }
  return {};
}

std::string stepRangeRule(Field field, const StepRange& range) {
  const float start = range.start.value;
  const float stop = range.stop.value;
  const float step = range.step.value;
  if (step == 0.0f) return "a step of 0";
  if ((stop > start && step < 0.0f) || (stop < start && step > 0.0f)) {
    return "the step leads away from the stop value";
  }
  // A count past the float range (a tiny step) would give the dialog no rows
  // at all: it is refused as the excess it stands for.
  const float count = (stop - start) / step + slackOf(field);
  if (!std::isfinite(count) ||
      exceedsRowLimit(start, stop, step, slackOf(field), kMaxStudyTableRows)) {
    return "more than " + std::to_string(kMaxStudyTableRows) + " rows";
  }
  return {};
}

std::string countRangeRule(Field field, const CountRange& range) {
  const std::int32_t count = range.count.value;
  if (count < 1) return "a count below 1";
  if (isSpline(field) && count > kMaxChampNodes) {
    return "a spline object holds at most " + std::to_string(kMaxChampNodes) + " nodes";
  }
  if (count > kMaxStudyTableRows)
    return "more than " + std::to_string(kMaxStudyTableRows) + " rows";
  return {};
}

std::string seriesRule(Field field, const StepRange& series) {
  std::string wrong = stepRangeRule(Field::SweepRange, series);
  if (!wrong.empty()) return wrong;
  const std::int32_t count =
      steppedCount(series.start.value, series.stop.value, series.step.value, kTableSlack);
  const SteppedRange range{series.start.value, series.stop.value, series.step.value,
                           count};
  // The values run monotonically from the first to the last.
  for (const float value : {range.at(0), range.at(count - 1)}) {
    if (!std::isfinite(value)) return "values beyond the single-precision range";
    wrong = realRule(field, value);
    if (!wrong.empty()) return wrong;
  }
  return {};
}

std::string freeRule(Field field, const Real& min, const Real& max) {
  if (!(min.value < max.value)) return "min must be below max";
  std::string wrong = realRule(field, min.value);
  return wrong.empty() ? realRule(field, max.value) : wrong;
}

std::string fileNameRule(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos) {
    return "a file name cannot be blank";
  }
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "a file name cannot hold control characters";
  }
  if (name.back() == ' ') return "a file name cannot end in a blank";
  return {};
}

namespace {

void checkFreeValues(const Study& study, std::vector<StudyError>& errors) {
  if (study.freeValues.empty()) return;
  const FreeValue& first = study.freeValues.front();
  if (!study.optimise) {
    errors.push_back(errorAt(
        study, first.place, "a free value { min, max } needs \"optimise\" in the study"));
    return;
  }
  if (!study.axes.empty()) {
    errors.push_back(errorAt(study, first.place,
                             "free values and trade-study lists cannot be combined"));
    return;
  }
  std::map<std::int32_t, int> perDesign;
  for (const FreeValue& free : study.freeValues) {
    if (++perDesign[free.field.design] == 3) {
      errors.push_back(
          errorAt(study, free.place, "more than two free values in a design"));
    }
  }
}

void checkCombinations(const Study& study, std::vector<StudyError>& errors) {
  if (combinationCount(study) <= kMaxCombinations) return;
  // Blame the key at which the running count first passes the limit.
  std::uint64_t before = 0;
  for (std::size_t d = 0; d < study.designs.size(); ++d) {
    std::uint64_t product = 1;
    for (const Axis& axis : study.axes) {
      if (!axisApplies(axis, d)) continue;
      const std::uint64_t size = axis.size();
      product = size != 0 && product > kMaxCombinations / size ? kMaxCombinations + 1
                                                               : product * size;
      if (before + product > kMaxCombinations) {
        errors.push_back(
            errorAt(study, axis.place,
                    "more than " + std::to_string(kMaxCombinations) + " combinations"));
        return;
      }
    }
    before += product;
    if (before > kMaxCombinations) {
      errors.push_back(
          errorAt(study, study.designs[d].place,
                  "more than " + std::to_string(kMaxCombinations) + " combinations"));
      return;
    }
  }
}

bool shapesDesign(Field field) { return studyValue(field).shapesDesign; }

bool hasPhaseCentreOffset(const StudyDesign& design) {
  return std::any_of(design.feeds.begin(), design.feeds.end(), [](const StudyFeed& feed) {
    return feed.phaseCentreOffset.has_value();
  });
}

// An offset of design 0 of a combination's study that puts its phase
// centre at or beyond the subreflector's vertex, and the vertex's distance
// from the feed point; nothing for a design that cannot be built (the run
// reports it) or whose feeds all lie inside.
struct OffsetOutside {
  const Real* offset = nullptr;
  double vertex = 0.0;
};

std::optional<OffsetOutside> offsetOutside(const Study& one) {
  const StudyDesign& design = one.designs.front();
  const DesignInputs inputs{design.focalLength.value, design.diameter.value,
                            design.subDiameter.value, typedFOverD(design).value};
  const ExactSurfaces surfaces = exactSurfaces(computeDesign(inputs, 0.0f).design);
  if (!surfacesFault(surfaces).empty()) return std::nullopt;
  const double vertex = subreflectorVertexDistance(surfaces);
  for (const StudyFeed& feed : design.feeds) {
    if (feed.phaseCentreOffset && !(accurateValue(*feed.phaseCentreOffset) < vertex))
      return OffsetOutside{&*feed.phaseCentreOffset, vertex};
  }
  return std::nullopt;
}

// Every combination of the trade-study keys that shape a design with a
// phase centre offset (its geometry and the offsets), each checked. A
// design whose geometry is left free is not: the optimiser's search finds
// no budget where the phase centre lies outside and turns away.
void checkPhaseCentres(const Study& study, std::vector<StudyError>& errors) {
  for (std::size_t d = 0; d < study.designs.size(); ++d) {
    if (!hasPhaseCentreOffset(study.designs[d])) continue;
    const bool freeGeometry = std::any_of(
        study.freeValues.begin(), study.freeValues.end(), [&](const FreeValue& free) {
          return static_cast<std::size_t>(free.field.design) == d &&
                 shapesDesign(free.field.field);
        });
    if (freeGeometry) continue;
    // The keys that shape the design, each set on design 0 of the
    // combination's study.
    std::vector<Axis> shaping;
    for (const Axis& axis : study.axes) {
      if (!axisApplies(axis, d) || !shapesDesign(axis.field.field)) continue;
      shaping.push_back(axis);
      if (shaping.back().field.design >= 0) shaping.back().field.design = 0;
    }
    Combination combination;
    combination.design = d;
    combination.choices.assign(study.axes.size(), 0);
    Study one = combinationStudy(study, combination);
    std::vector<std::size_t> choice(shaping.size(), 0);
    while (true) {
      for (std::size_t i = 0; i < shaping.size(); ++i)
        shaping[i].apply(choice[i], one, shaping[i].field);
      if (const std::optional<OffsetOutside> outside = offsetOutside(one)) {
        // The keys that made the design; the offset names itself.
        std::string chosen;
        for (std::size_t i = 0; i < shaping.size(); ++i) {
          if (shaping[i].field.field == Field::PhaseCentreOffset) continue;
          chosen += (chosen.empty() ? " (" : ", ") + shaping[i].path + " = " +
                    shaping[i].text(choice[i]);
        }
        if (!chosen.empty()) chosen += ")";
        char distance[32];
        std::snprintf(distance, sizeof distance, "%.7g", outside->vertex);
        errors.push_back(errorAt(
            study, outside->offset->place,
            quotedKey(Field::PhaseCentreOffset) + " " + outside->offset->text +
                " puts the phase centre at or beyond the subreflector's vertex, " +
                distance + " in front of the feed point" + chosen +
                ": it must lie inside the subreflector"));
        break;
      }
      // The next choice, the last key fastest.
      std::size_t i = shaping.size();
      while (i > 0 && ++choice[i - 1] == shaping[i - 1].size()) {
        choice[--i] = 0;
      }
      if (i == 0) break;
    }
  }
}

}  // namespace

std::vector<StudyError> checkStudy(const Study& study) {
  std::vector<StudyError> errors;
  if (study.optimise && study.freeValues.empty()) {
    errors.push_back(errorAt(study, study.optimise->place,
                             "\"optimise\" needs one or two free values { min, max }"));
  }
  checkFreeValues(study, errors);
  checkCombinations(study, errors);
  // Computes designs: only of a study whose combinations are within bounds.
  if (errors.empty()) checkPhaseCentres(study, errors);
  return errors;
}

}  // namespace gregorian
