#include "feeds/measured_feed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "feeds/cone_power.h"
#include "format/shown_value.h"
#include "io/shown_text.h"

namespace gregorian {

namespace {

constexpr double kLastAngleDeg = 180.0;
// The spline is smooth between two rows: one to three pieces suffice there,
// and a table of thousands of rows still gets this many.
constexpr int kMinPiecesPerRow = 16;

double radians(double degrees) { return degrees * (std::numbers::pi / 180.0); }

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

std::string counted(std::size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string located(std::string_view fileName, int line, const std::string& reason) {
  return shownName(fileName) + " line " + std::to_string(line) + ": " + reason;
}

// Second derivatives of the cubic spline through (x, y) with a level slope
// at the first knot, the axis, about which a feed's pattern is symmetric,
// and no curvature at the last (the natural end: nothing is known beyond
// it). The tridiagonal system is solved by elimination from the first row
// down.
std::vector<double> splineCurvature(const std::vector<double>& x,
                                    const std::vector<double>& y) {
  const std::size_t n = x.size();
  std::vector<double> m(n, 0.0);
  std::vector<double> diagonal(n - 1, 0.0);
  std::vector<double> rhs(n - 1, 0.0);
  diagonal[0] = 2.0 * (x[1] - x[0]);
  rhs[0] = 6.0 * (y[1] - y[0]) / (x[1] - x[0]);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = x[i] - x[i - 1];
    const double h1 = x[i + 1] - x[i];
    const double factor = h0 / diagonal[i - 1];
    diagonal[i] = 2.0 * (h0 + h1) - factor * h0;
    rhs[i] =
        6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0) - factor * rhs[i - 1];
  }
  for (std::size_t i = n - 1; i-- > 0;) {
    m[i] = (rhs[i] - (x[i + 1] - x[i]) * m[i + 1]) / diagonal[i];
  }
  return m;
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
    if (angle > kLastAngleDeg) {
      return refuse("angle " + shownValue(angle) + " is beyond 180 degrees");
    }
    pattern.angleDeg.push_back(angle);
    pattern.levelDb.push_back(values[1]);
    if (columnCount == 3) pattern.phaseDeg.push_back(values[2]);
  }
  if (pattern.angleDeg.size() < static_cast<std::size_t>(kMeasuredMinimumRows)) {
    lineNumber = std::max(lineNumber, 1);
    const std::size_t rows = pattern.angleDeg.size();
    return refuse((rows == 0 ? std::string("no rows") : "only " + counted(rows, "row")) +
                  "; a pattern needs at least " + std::to_string(kMeasuredMinimumRows));
  }
  const double peak = *std::max_element(pattern.levelDb.begin(), pattern.levelDb.end());
  for (double& level : pattern.levelDb) level -= peak;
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

MeasuredFeed::MeasuredFeed(MeasuredPattern pattern) : pattern_(std::move(pattern)) {
  const std::size_t n = pattern_.angleDeg.size();
  if (n < static_cast<std::size_t>(kMeasuredMinimumRows) ||
      pattern_.levelDb.size() != n ||
      (!pattern_.phaseDeg.empty() && pattern_.phaseDeg.size() != n)) {
    faults_.push_back("the measured pattern " + shownName(pattern_.source) +
                      " has too few rows or columns of unequal length: no physical feed");
    return;
  }
  bool ordered =
      pattern_.angleDeg.front() == 0.0 && pattern_.angleDeg.back() <= kLastAngleDeg;
  for (std::size_t i = 1; i < n; ++i) {
    if (!(pattern_.angleDeg[i] > pattern_.angleDeg[i - 1])) ordered = false;
  }
  if (!ordered) {
    faults_.push_back("the angles of the measured pattern " + shownName(pattern_.source) +
                      " do not ascend from 0 to at most 180 degrees: no physical feed");
  }
  const auto finite = [](const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
  };
  if (!finite(pattern_.angleDeg) || !finite(pattern_.levelDb) ||
      !finite(pattern_.phaseDeg)) {
    faults_.push_back("the measured pattern " + shownName(pattern_.source) +
                      " holds values that are not finite: no physical feed");
  }
  if (!faults_.empty()) return;
  knots_.resize(n);
  std::transform(pattern_.angleDeg.begin(), pattern_.angleDeg.end(), knots_.begin(),
                 radians);
  curvature_ = splineCurvature(knots_, pattern_.levelDb);
  powerToKnot_.assign(n, 0.0);
  // The rows share one integral's bound on the work.
  const int share =
      std::max(kQuadratureMaxPieces / static_cast<int>(n - 1), kMinPiecesPerRow);
  for (std::size_t i = 1; i < n; ++i) {
    powerToKnot_[i] =
        powerToKnot_[i - 1] + conePower(*this, knots_[i - 1], knots_[i], share);
  }
}

float MeasuredFeed::amplitude(float psi) const {
  return static_cast<float>(field(static_cast<double>(psi)).amplitude);
}

float MeasuredFeed::powerInsideCone(float psiEdge) const {
  return static_cast<float>(accuratePowerInsideCone(static_cast<double>(psiEdge)));
}

FeedField MeasuredFeed::field(double psi) const {
  if (!faults_.empty()) return {std::nan(""), std::nan("")};
  const double angle = std::fabs(psi);
  if (!(angle <= knots_.back())) return {0.0, 0.0};
  // The interval [knots_[i], knots_[i + 1]] that holds the angle.
  const std::size_t i = std::min<std::size_t>(
      static_cast<std::size_t>(std::upper_bound(knots_.begin(), knots_.end(), angle) -
                               knots_.begin()) -
          1,
      knots_.size() - 2);
  const double h = knots_[i + 1] - knots_[i];
  const double a = (knots_[i + 1] - angle) / h;
  const double b = (angle - knots_[i]) / h;
  const std::vector<double>& y = pattern_.levelDb;
  const double levelDb =
      a * y[i] + b * y[i + 1] +
      ((a * a * a - a) * curvature_[i] + (b * b * b - b) * curvature_[i + 1]) * h * h /
          6.0;
  double phase = 0.0;
  if (!pattern_.phaseDeg.empty()) {
    phase = radians(a * pattern_.phaseDeg[i] + b * pattern_.phaseDeg[i + 1]);
  }
  return {std::pow(10.0, levelDb / 20.0), phase};
}

double MeasuredFeed::accuratePowerInsideCone(double psiEdge) const {
  if (!faults_.empty() || std::isnan(psiEdge)) return std::nan("");
  const double edge = std::min(std::fabs(psiEdge), knots_.back());
  const std::size_t i = static_cast<std::size_t>(
      std::upper_bound(knots_.begin(), knots_.end(), edge) - knots_.begin() - 1);
  return (powerToKnot_[i] + conePower(*this, knots_[i], edge)) / powerToKnot_.back();
}

std::vector<std::string> MeasuredFeed::unphysical() const { return faults_; }

double MeasuredFeed::lastAngle() const {
  return faults_.empty() ? knots_.back() : std::nan("");
}

std::string coverageFault(const MeasuredFeed& feed, double psiEdge) {
  if (feed.lastAngle() >= psiEdge) return {};
  const MeasuredPattern& pattern = feed.pattern();
  const double edgeDeg = psiEdge * (180.0 / std::numbers::pi);
  if (std::isnan(feed.lastAngle()) || !std::isfinite(edgeDeg)) {
    return "the measured pattern " + shownName(pattern.source) +
           " cannot light the subreflector";
  }
  char edge[32];
  std::snprintf(edge, sizeof edge, "%.2f", edgeDeg);
  return "the measured pattern " + shownName(pattern.source) + " ends at " +
         shownValue(pattern.angleDeg.back()) +
         " degrees, before the subreflector's edge at " + edge + " degrees";
}

std::string MeasuredFeed::coverageFault(double psiEdge) const {
  return gregorian::coverageFault(*this, psiEdge);
}

}  // namespace gregorian
