#include "study/pattern_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "format/shown_value.h"
#include "io/shown_text.h"

namespace gregorian {

namespace {

// A column as written, for a message: short enough for one line.
std::string shownColumn(std::string_view text) { return "'" + shownText(text, 24) + "'"; }

// One number of a row: the whole column must read as a finite number. A
// leading '+' is accepted, as people write it; from_chars does not.
std::optional<double> readNumber(std::string_view column) {
  std::string_view digits = column;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The columns of one line with its comment removed. A comma separates two
// columns; blanks around it or instead of it also do. Two commas with no
// column between them leave a column empty, which is refused.
struct Columns {
  std::vector<std::string_view> values;
  bool emptyColumn = false;
};

Columns splitColumns(std::string_view line) {
  Columns columns;
  bool commaPending = false;
  bool afterColumn = false;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == ',') {
      if (commaPending || !afterColumn) columns.emptyColumn = true;
      commaPending = true;
      ++i;
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != ',') {
        ++i;
      }
      columns.values.push_back(line.substr(start, i - start));
      commaPending = false;
      afterColumn = true;
    }
  }
  if (commaPending) columns.emptyColumn = true;
  return columns;
}

// Phases beyond this are no measurement: a turn on top of them would be lost
// in their rounding.
constexpr double kLargestPhaseDeg = 1.0e6;
constexpr double kHalfTurnDeg = 180.0;

bool phaseWraps(double before, double after) {
  return std::fabs(after - before) > kHalfTurnDeg;
}

// Each row's phase moved by whole turns so that no step between rows
// exceeds half a turn.
void unwrapPhase(std::vector<double>& phaseDeg) {
  double turns = 0.0;
  for (std::size_t i = 1; i < phaseDeg.size(); ++i) {
    const double step = phaseDeg[i] + turns - phaseDeg[i - 1];
    turns -= 2.0 * kHalfTurnDeg * std::round(step / (2.0 * kHalfTurnDeg));
    phaseDeg[i] += turns;
  }
}

// Why a row's level, or its phase (0 for a table without one), is no
// measurement: empty when both are.
std::string measurementFault(double levelDb, double phaseDeg) {
  if (!(std::fabs(levelDb) <= kLargestLevelDb)) {
    return "level " + shownValue(levelDb) + " dB is beyond " +
           shownValue(kLargestLevelDb) + " dB either side of 0: no measured level";
  }
  if (!(std::fabs(phaseDeg) <= kLargestPhaseDeg)) {
    return "phase " + shownValue(phaseDeg) + " degrees is beyond " +
           shownValue(kLargestPhaseDeg) + " either side of 0: no measured phase";
  }
  return {};
}

// A level for a message, to the hundredth of a dB a table is read to.
std::string levelText(double levelDb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", levelDb);
  return text;
}

std::string counted(std::size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string located(std::string_view fileName, int line, const std::string& reason) {
  return shownName(fileName) + " line " + std::to_string(line) + ": " + reason;
}

// The phase unwrapped from wrapLine on (0: no wrap), and what the user
// should know of the table as read.
void completeReading(MeasuredPattern& pattern, int wrapLine) {
  if (wrapLine != 0) {
    unwrapPhase(pattern.phaseDeg);
    pattern.notes.push_back(located(pattern.source, wrapLine,
                                    "the phase jumps by more than 180 degrees from the "
                                    "row before: taken as wrapped, and unwrapped"));
  }
  const double lastAngle = pattern.angleDeg.back();
  const double lastLevel = pattern.levelDb.back();
  if (lastAngle < kMeasuredLastAngleDeg && lastLevel > kNegligibleLevelDb) {
    pattern.notes.push_back("the measured pattern " + shownName(pattern.source) +
                            " ends at " + shownValue(lastAngle) + " degrees at " +
                            levelText(lastLevel) + " dB, above " +
                            shownValue(kNegligibleLevelDb) +
                            " dB: the spillover counts no power beyond it, and is too "
                            "high by what the feed radiates there");
  }
}

}  // namespace

MeasuredPatternRead parseMeasuredPattern(std::string_view text,
                                         std::string_view fileName) {
  MeasuredPattern pattern;
  pattern.source = std::string(fileName);
  // A byte order mark, as editors on some systems write, is no column.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::size_t columnCount = 0;
  int lineNumber = 0;
  // The first line whose phase jumps by more than half a turn.
  int wrapLine = 0;
  std::size_t start = 0;
  const auto refuse = [&](const std::string& reason) {
    return MeasuredPatternRead{std::nullopt, located(fileName, lineNumber, reason)};
  };
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
      line = line.substr(0, hash);
    }
    const Columns columns = splitColumns(line);
    if (columns.emptyColumn) return refuse("a column is empty between commas");
    if (columns.values.empty()) continue;
    if (columnCount == 0) {
      columnCount = columns.values.size();
      if (columnCount < 2 || columnCount > 3) {
        return refuse(counted(columnCount, "column") +
                      "; a row holds angle, level and optionally phase");
      }
    } else if (columns.values.size() != columnCount) {
      return refuse(counted(columns.values.size(), "column") +
                    " where the first row has " + std::to_string(columnCount));
    }
    double values[3] = {0.0, 0.0, 0.0};
    for (std::size_t c = 0; c < columnCount; ++c) {
      const std::optional<double> value = readNumber(columns.values[c]);
      if (!value)
        return refuse(shownColumn(columns.values[c]) + " is not a finite number");
      values[c] = *value;
    }
    const double angle = values[0];
    if (pattern.angleDeg.empty() && angle != 0.0) {
      return refuse("the first angle is " + shownValue(angle) +
                    "; the table starts at 0");
    }
    if (!pattern.angleDeg.empty() && !(angle > pattern.angleDeg.back())) {
      return refuse("angle " + shownValue(angle) + " does not follow " +
                    shownValue(pattern.angleDeg.back()) + " in ascending order");
    }
    if (angle > kMeasuredLastAngleDeg) {
      return refuse("angle " + shownValue(angle) + " is beyond 180 degrees");
    }
    if (const std::string fault = measurementFault(values[1], values[2]); !fault.empty())
      return refuse(fault);
    pattern.angleDeg.push_back(angle);
    pattern.levelDb.push_back(values[1]);
    if (columnCount == 3) {
      if (!pattern.phaseDeg.empty() && !wrapLine)
        wrapLine = phaseWraps(pattern.phaseDeg.back(), values[2]) ? lineNumber : 0;
      pattern.phaseDeg.push_back(values[2]);
    }
  }
  if (pattern.angleDeg.size() < static_cast<std::size_t>(kMeasuredMinimumRows)) {
    lineNumber = std::max(lineNumber, 1);
    const std::size_t rows = pattern.angleDeg.size();
    return refuse((rows == 0 ? std::string("no rows") : "only " + counted(rows, "row")) +
                  "; a pattern needs at least " + std::to_string(kMeasuredMinimumRows));
  }
  const double peak = *std::max_element(pattern.levelDb.begin(), pattern.levelDb.end());
  for (double& level : pattern.levelDb) level -= peak;
  completeReading(pattern, wrapLine);
  return {std::move(pattern), {}};
}

MeasuredPatternRead readMeasuredPattern(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {std::nullopt, shownName(path) + ": the file cannot be read"};
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return {std::nullopt, shownName(path) + ": the file cannot be read"};
  return parseMeasuredPattern(text.str(), path);
}

}  // namespace gregorian
