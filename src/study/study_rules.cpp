#include "study/study_rules.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "export/champ_export.h"
#include "io/shown_text.h"
#include "study/combinations.h"

namespace gregorian {

namespace {

std::string quotedKey(Field field) { return "\"" + std::string(keyOf(field)) + "\""; }

float slackOf(Field field) {
  return field == Field::Machining ? kMachiningSlack : kTableSlack;
}

bool isSpline(Field field) {
  return field == Field::SubSplineRange || field == Field::MainSplineRange;
}

// The same file by its name alone; the files themselves are compared by
// identity when the study runs.
bool sameName(std::string_view a, std::string_view b) {
  return std::filesystem::path(a).lexically_normal() ==
         std::filesystem::path(b).lexically_normal();
}

StudyError errorAt(const Study& study, const Place& place, std::string what) {
  return {place, where(study, place), std::move(what)};
}

}  // namespace

std::string realRule(Field field, float value) {
  switch (field) {
    case Field::FocalLength:
    case Field::SubDiameter:
    case Field::FeedAngle:
    case Field::FOverD:
    case Field::BlockageDiameter:
      if (!(value > 0.0f)) return quotedKey(field) + " must be greater than 0";
      return {};
    case Field::SurfaceRms:
      if (!(value >= 0.0f)) return quotedKey(field) + " cannot be negative";
      return {};
    default:
      return {};
  }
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

void checkOutputs(const Study& study, std::vector<StudyError>& errors) {
  const auto refuse = [&](const Text& name, std::string what) {
    errors.push_back(
        errorAt(study, name.place, "\"" + shownName(name.value) + "\" " + what));
  };
  if (sameName(study.log.value, study.fileName)) refuse(study.log, "is the study file");
  for (const Design& design : study.designs) {
    for (const auto* exported :
         {&design.subTable, &design.subSpline, &design.mainTable, &design.mainSpline}) {
      if (!exported->has_value()) continue;
      const Text& file = (*exported)->file;
      if (sameName(file.value, study.fileName)) {
        refuse(file, "is the study file");
      } else if (sameName(file.value, study.log.value)) {
        refuse(file, "is the report log");
      }
    }
  }
}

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

}  // namespace

std::vector<StudyError> checkStudy(const Study& study) {
  std::vector<StudyError> errors;
  checkOutputs(study, errors);
  if (study.optimise && study.freeValues.empty()) {
    errors.push_back(errorAt(study, study.optimise->place,
                             "\"optimise\" needs one or two free values { min, max }"));
  }
  checkFreeValues(study, errors);
  checkCombinations(study, errors);
  return errors;
}

}  // namespace gregorian
