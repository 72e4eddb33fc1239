/*
 * Turns a study's values into the forms the dialog and the messages use: the f/D answer derived
 * from a feed angle, the count, text and value of each trade-study axis entry, the setting of a
 * value through the setters that studyValue gives, a double read from a real's text, and the
 * position text of a place. Every Axis method tests the forms in one fixed order (series, step
 * ranges, count ranges, listed reals), so that index i names the same value in size, text, real
 * and apply. Series values are recomputed per index rather than stored.
 */
#include "study/study.h"

#include <charconv>
#include <system_error>

#include "io/shown_text.h"
#include "study/study_values.h"

namespace gregorian {

namespace {

std::string rangeText(const Real& start, const Real& stop, const std::string& third) {
  return "[" + start.text + ", " + stop.text + ", " + third + "]";
}

}  // namespace

std::string_view keyOf(Field field) { return studyValue(field).key; }

// A given fOverD wins; with neither given an empty Real comes back, and only a feed angle alone
// yields its negative.
Real typedFOverD(const StudyDesign& design) {
  if (design.fOverD || !design.feedAngle) return design.fOverD.value_or(Real{});
  const Real& angle = *design.feedAngle;
  // "-+120" is no number to the dialog; "-120" is the exact negative of "120".
  const std::string digits =
      !angle.text.empty() && angle.text[0] == '+' ? angle.text.substr(1) : angle.text;
  return {-angle.value, "-" + digits, angle.place};
}

std::size_t Axis::size() const {
  if (series) {
    // The series has as many values as a table of that range has rows; a count of zero or less
    // makes the axis empty.
    const std::int32_t count = steppedCount(series->start.value, series->stop.value,
                                            series->step.value, kTableSlack);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }
  if (!stepRanges.empty()) return stepRanges.size();
  if (!countRanges.empty()) return countRanges.size();
  return reals.size();
}

namespace {

Real seriesValue(const StepRange& series, std::size_t i) {
  const SteppedRange range{series.start.value, series.stop.value, series.step.value, 0};
  // Value i is computed from the range, then written back as its shortest text, so the dialog
  // reads the same float the log shows.
  return realFromValue(range.at(static_cast<std::int32_t>(i)), series.place);
}

}  // namespace

std::string Axis::text(std::size_t i) const {
  if (series) return seriesValue(*series, i).text;
  if (!stepRanges.empty()) {
    const StepRange& r = stepRanges[i];
    return rangeText(r.start, r.stop, r.step.text);
  }
  if (!countRanges.empty()) {
    const CountRange& r = countRanges[i];
    return rangeText(r.start, r.stop, r.count.text);
  }
  return reals[i].text;
}

Real Axis::real(std::size_t i) const {
  // A range axis keeps reals empty, so i is valid here only for a series or a list of numbers.
  return series ? seriesValue(*series, i) : reals[i];
}

// Checks the forms in the same order as size and text, so value i set here is the one those
// report.
void Axis::apply(std::size_t i, Study& study, const FieldRef& at) const {
  if (series) {
    assign(study, at, seriesValue(*series, i));
  } else if (!stepRanges.empty()) {
    assign(study, at, stepRanges[i]);
  } else if (!countRanges.empty()) {
    assign(study, at, countRanges[i]);
  } else {
    assign(study, at, reals[i]);
  }
}

Real realFromValue(float value, Place place) {
  // Shortest round trip: strtof, which the dialog's reading ends in, rounds
  // correctly and so gives this float back.
  char buffer[32];
  // to_chars without a precision writes the shortest text that reads back as the same float; 32
  // bytes hold any float, and on failure the text is empty.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string();
  return {value, std::move(text), place};
}

void assign(Study& study, const FieldRef& field, const Real& value) {
  // studyValue supplies the field's setter for each value kind; when the setter for this kind is
  // null the call does nothing.
  if (const auto set = studyValue(field.field).setReal) set(study, field, value);
}

void assign(Study& study, const FieldRef& field, const StepRange& value) {
  if (const auto set = studyValue(field.field).setStepRange) set(study, field, value);
}

void assign(Study& study, const FieldRef& field, const CountRange& value) {
  if (const auto set = studyValue(field.field).setCountRange) set(study, field, value);
}

// Reading the text in double keeps, for example, "0.1" as the double nearest 0.1 instead of the
// float 0.1f widened; from_chars refuses a leading '+', so it is dropped, and text that does not
// parse whole falls back to the float value.
double accurateValue(const Real& real) {
  std::string_view text = real.text;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return static_cast<double>(real.value);
  return value;
}

std::string where(const Study& study, const Place& place) {
  if (place.argument > 0) {
    // Arguments count from 1; one beyond the stored overrides shows as empty text, cut to kShown
    // characters.
    const auto index = static_cast<std::size_t>(place.argument - 1);
    const std::string text =
        index < study.overrides.size() ? study.overrides[index] : std::string();
    constexpr std::size_t kShown = 60;
    return "argument " + std::to_string(place.argument) + " (" + shownText(text, kShown) +
           ")";
  }
  // A place in the file itself is shown as name:line:column.
  return shownName(study.fileName) + ":" + std::to_string(place.line) + ":" +
         std::to_string(place.column);
}

}  // namespace gregorian
