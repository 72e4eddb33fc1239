/*
 * Streams a pattern table into its CSV and a thinned chart, one row at a time, keeping only
 * counts, the thinned columns, the dB span and the beam reader. The constructor writes the CSV
 * header and sets up these readers. addRow writes each CSV row, counts rear, non-finite and floor
 * rows, and passes drawn rows to the thinner and the beam reader. A table that runs towards the
 * axis instead keeps its rows in inward_, and readBeam feeds them in reverse. finish comes after
 * the last row: it builds the chart, or a notice when the text says the rows are not drawn.
 */
#include "report/figure_pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dialog_method/uspace.h"
#include "plot/numbers.h"

namespace gregorian {

namespace {

// The half-power point this many row steps from the axis or more is read
// to a tenth of a step; nearer, the rows do not resolve the beam that well.
constexpr double kResolvedHalfPowerSteps = 3.0;

// A row this close to x = 0, against the table's larger end, is on the axis.
constexpr double kAxisFraction = 1e-5;

// Pluralises by count: countText(1, "row") gives "1 row", while 0 or 3 give "0 rows" and "3 rows".
std::string countText(std::int64_t n, const char* what) {
  std::string text = std::to_string(n);
  text += ' ';
  text += what;
  if (n != 1) text += 's';
  return text;
}

// Enough decimals to place an interpolated x within a tenth of a row step.
int decimalsFor(std::int32_t rows, float first, float last) {
  // The step's leading digit sets the decimals, one more than its place. For 181 rows from -90 to
  // 90 the step is 1 and 1 - floor(log10 1) = 1, clamped up to 2. For 1001 rows from -5 to 5 the
  // step is 0.01, giving 1 - (-2) = 3.
  constexpr int kFewest = 2;
  constexpr int kMost = 5;
  // A single row or none has no step to resolve.
  if (rows < 2) return 3;
  const double step =
      std::fabs(static_cast<double>(last) - static_cast<double>(first)) / (rows - 1);
  // The negated comparison also catches a NaN step, and equal ends give a zero step.
  if (!(step > 0.0) || !std::isfinite(step)) return 3;
  return std::clamp(1 - static_cast<int>(std::floor(std::log10(step))), kFewest, kMost);
}

std::string dB(double v) { return plot::shownFixed(v, 2) + " dB"; }

}  // namespace

// An angular table's thinner spans only -90..90, the part drawn. beam_ treats x within
// kAxisFraction of the larger end as the axis: for -90..90 that is 9e-4 degrees.
PatternFigure::PatternFigure(PatternKind kind, std::int32_t rowCount, float firstX,
                             float lastX, std::ostream& csv)
    : kind_(kind),
      expectedRows_(rowCount),
      firstX_(firstX),
      lastX_(lastX),
      xDecimals_(decimalsFor(rowCount, firstX, lastX)),
      csv_(&csv),
      thinner_(kind == PatternKind::Angular
                   ? std::clamp(static_cast<double>(firstX), -90.0, 90.0)
                   : static_cast<double>(firstX),
               kind == PatternKind::Angular
                   ? std::clamp(static_cast<double>(lastX), -90.0, 90.0)
                   : static_cast<double>(lastX),
               plot::kPlotWidth),
      beam_(kAxisFraction * std::max(std::fabs(static_cast<double>(firstX)),
                                     std::fabs(static_cast<double>(lastX)))) {
  *csv_ << (kind == PatternKind::USpace ? "u,dB\n" : "angle_deg,dB\n");
  // The table runs towards the axis when its last end is nearer zero and both ends lie on one
  // side. 10 down to 0 qualifies; -10 to 10 does not, because the product is negative. More than
  // kReversedRows rows are not kept.
  towardsAxis_ = rowCount > 1 && rowCount <= kReversedRows &&
                 std::fabs(lastX) < std::fabs(firstX) && !(firstX * lastX < 0.0f);
}

bool PatternFigure::drawn(float x) const {
  // Every U-space row is drawn; an angular row only within 90 degrees of the axis.
  return kind_ == PatternKind::USpace || std::fabs(x) <= kForwardLimitDeg;
}

unsigned PatternFigure::addRow(float x, float dB) {
  // The CSV row is written before any test, so it holds every row, including the rear, floor and
  // non-finite ones.
  line_.clear();
  plot::appendShortest(line_, x);
  line_ += ',';
  plot::appendShortest(line_, dB);
  line_ += '\n';
  *csv_ << line_;

  ++rows_;
  // Rear rows reach neither the thinner, the span nor the beam reader.
  if (!drawn(x)) {
    ++rearRows_;
    return 0;
  }
  // Non-finite rows and U-space rows at the floor still go to the thinner but are kept out of
  // span_, so they never set the plotted dB range.
  if (!std::isfinite(dB)) {
    ++nonFiniteRows_;
  } else if (kind_ == PatternKind::USpace && dB == kFloorDb) {
    ++floorRows_;
  } else {
    span_.take(dB);
  }
  thinner_.add({static_cast<double>(x), static_cast<double>(dB)});
  // Rows running towards the axis wait in inward_ for readBeam, so they are read outwards like an
  // ascending table.
  if (towardsAxis_) {
    inward_.emplace_back(x, dB);
  } else {
    beam_.add(static_cast<double>(x), static_cast<double>(dB));
  }
  return beam_.takeMarks();
}

// The plotted dB range, or when there is none a default range and a
// message saying why the chart is empty.
void PatternFigure::setRange(plot::Chart& chart) const {
  // Without a span the chart is empty, and the message names why. The rear test comes before the
  // floor test because an all-rear table also has floorRows_ + rearRows_ == rows_. For 5 rows, 2
  // rear and 3 at the floor, the floor message is chosen.
  if (const std::optional<DecibelRange> range = span_.range()) {
    chart.y.lo = static_cast<double>(range->lo);
    chart.y.hi = static_cast<double>(range->hi);
    return;
  }
  chart.y.lo = -static_cast<double>(kPlottedDepthDb);
  chart.y.hi = 0.0;
  if (rows_ == 0) {
    chart.message = "The table has no rows.";
  } else if (rearRows_ == rows_) {
    chart.message = "Every row lies more than 90\u00b0 from the axis.";
  } else if (floorRows_ + rearRows_ == rows_) {
    chart.message = "Every row is at the -240 dB floor.";
  } else {
    chart.message = "No row has a finite value.";
  }
}

// The rows drawn and those that could not be, and the plotted depth.
std::string PatternFigure::countsLine() const {
  // This gives "3 rows of 5" when fewer rows arrived than were announced. Each later clause
  // appears only when its count is not zero.
  std::string counts = countText(rows_, "row");
  if (rows_ != expectedRows_) counts += " of " + std::to_string(expectedRows_);
  if (floorRows_ > 0)
    counts += "; " + countText(floorRows_, "row") + " at the -240 dB floor";
  if (nonFiniteRows_ > 0) {
    counts += "; " + countText(nonFiniteRows_, "row") + " without a finite value";
  }
  if (rearRows_ > 0) {
    counts += "; " + countText(rearRows_, "row") +
              " more than 90\u00b0 from the axis not drawn: there, in the rear "
              "hemisphere, the aperture integral (it has no obliquity factor) mirrors "
              "the forward pattern and predicts nothing; the CSV and the log hold them";
  }
  if (span_.range()) {
    counts += "; plotted from the peak down to ";
    counts += plot::fixedText(static_cast<double>(kPlottedDepthDb), 0);
    counts += " dB below it at most";
  }
  return counts + ".";
}

std::string PatternFigure::xText(double x) const {
  // U-space values get a "u = " prefix, angular ones a degree sign, both with xDecimals_.
  if (kind_ == PatternKind::USpace) return "u = " + plot::shownFixed(x, xDecimals_);
  return plot::shownFixed(x, xDecimals_) + "\u00b0";
}

std::string PatternFigure::beamLine(const TableBeam& beam,
                                    const PatternText& text) const {
  // Without a peak only the reason is given; with one, the figures read are listed and any reason
  // for the rest is appended at the end.
  if (!beam.peak) return "The beam is not read from this table: " + beam.missing + ".";
  std::string line = "Read from the table's rows, interpolated: peak " +
                     plot::shownFixed(beam.peak->dB, 2) + " " + text.valueUnit +
                     " on the axis";
  if (beam.halfPower) {
    // halfPower x is measured from the axis, so the width doubles it: half power at 1.25 degrees
    // gives 2.50 degrees.
    const double width = 2.0 * beam.halfPower->x;
    line +=
        ", half-power beamwidth " +
        (kind_ == PatternKind::USpace ? "\u0394u = " + plot::shownFixed(width, xDecimals_)
                                      : plot::shownFixed(width, xDecimals_) + "\u00b0");
  }
  if (beam.firstNull) line += ", first null at " + xText(beam.firstNull->x);
  if (beam.firstSidelobe) {
    // Sidelobes are given here as peak minus sidelobe, a positive depth below the peak; markBeam's
    // notes use the opposite sign.
    line += ", first sidelobe " + dB(beam.peak->dB - beam.firstSidelobe->dB) +
            " below the peak at " + xText(beam.firstSidelobe->x);
  }
  if (beam.peakSidelobe) {
    line += ", peak sidelobe " + dB(beam.peak->dB - beam.peakSidelobe->dB) +
            " below the peak at " + xText(beam.peakSidelobe->x);
  }
  if (!beam.missing.empty()) line += "; " + beam.missing;
  return line + ".";
}

// A marker and a note at each figure read; a point below the plotted range
// (a deep null) is marked at its foot.
void PatternFigure::markBeam(plot::Chart& chart, const TableBeam& beam,
                             const PatternText& text) const {
  // Each figure's point is clamped into the chart's dB range, so setRange must have run. For
  // example, a null at -95 dB on a chart from -60 to 0 is marked at -60. All points share the one
  // marker, which is moved into the chart last.
  if (!beam.peak) return;
  plot::Marker read;
  read.label = "read from the table's rows";
  read.colour = plot::kVermillion;
  read.shape = plot::MarkerShape::Diamond;
  const auto mark = [&](const TableBeam::At& at, std::string note) {
    const plot::Point p{at.x, std::clamp(at.dB, chart.y.lo, chart.y.hi)};
    read.at.push_back(p);
    chart.notes.push_back({p, std::move(note)});
  };
  mark(*beam.peak, "peak " + plot::shownFixed(beam.peak->dB, 2) + " " + text.valueUnit);
  if (beam.halfPower) mark(*beam.halfPower, "half power at " + xText(beam.halfPower->x));
  if (beam.firstNull) mark(*beam.firstNull, "first null at " + xText(beam.firstNull->x));
  if (beam.firstSidelobe) {
    mark(*beam.firstSidelobe,
         "first sidelobe " + dB(beam.firstSidelobe->dB - beam.peak->dB));
  }
  if (beam.peakSidelobe) {
    mark(*beam.peakSidelobe,
         "peak sidelobe " + dB(beam.peakSidelobe->dB - beam.peak->dB));
  }
  chart.markers.push_back(std::move(read));
}

// Both sides of the axis past the limit, where the table reaches them.
void PatternFigure::shadeSampling(plot::Chart& chart, const SamplingLimit& limit) const {
  // A NaN or infinite limit shades nothing. With a limit of 10 on an axis from -20 to 20, the
  // bands are 10..20 and -20..-10.
  if (!std::isfinite(limit.x)) return;
  if (chart.x.hi > limit.x) chart.bands.push_back({limit.x, chart.x.hi, limit.label});
  if (chart.x.lo < -limit.x) chart.bands.push_back({chart.x.lo, -limit.x, limit.label});
}

void PatternFigure::drawAccurate(plot::Chart& chart,
                                 const AccurateOverlay& accurate) const {
  if (accurate.runs.empty()) return;
  // The overlay is thinned to the same columns as the chart's x range. A NaN point, added as after
  // a non-finite table row, follows each run and separates it from the next.
  plot::ColumnThinner thinner(chart.x.lo, chart.x.hi, plot::kPlotWidth);
  for (const plot::Polyline& run : accurate.runs) {
    for (const plot::Point& p : run) thinner.add(p);
    thinner.add({run.back().x, std::numeric_limits<double>::quiet_NaN()});
  }
  plot::Curve curve;
  curve.label = "accurate pattern";
  curve.colour = plot::kBluishGreen;
  curve.dash = "6 3";
  curve.width = 1.2;
  curve.runs = thinner.finish();
  chart.curves.push_back(std::move(curve));
  plot::Marker marks;
  marks.label = "accurate beam";
  marks.colour = plot::kBluishGreen;
  marks.shape = plot::MarkerShape::Dot;
  marks.hollow = true;
  // Hollow dots, clamped into the dB range like the table's own marks.
  for (const plot::Point& p : accurate.marks) {
    marks.at.push_back({p.x, std::clamp(p.y, chart.y.lo, chart.y.hi)});
  }
  chart.markers.push_back(std::move(marks));
}

// The step between rows in u, where it is largest: near the axis for an
// angular table.
double PatternFigure::rowStepU(const PatternText& text) const {
  // With fewer than two rows there is no step, so the rows are never drawn as points. The angular
  // step is converted with the axis slope, where sin changes fastest. For example, 181 rows over
  // 0..90 give 0.5 degrees; at D/lambda 100 that is about 0.873 in u, above kJoinedRowsStepU, so
  // the rows are drawn as points.
  if (expectedRows_ < 2) return 0.0;
  const double step =
      std::fabs(static_cast<double>(lastX_) - static_cast<double>(firstX_)) /
      (expectedRows_ - 1);
  if (kind_ == PatternKind::USpace) return step;
  return step * (3.14159265358979323846 / 180.0) * text.electricalSize;
}

// The beam read from the rows, and the digits its figures are shown with.
TableBeam PatternFigure::readBeam() {
  // The kept rows are fed to beam_ here, so this is called once, from finish.
  if (towardsAxis_) {
    // Outwards from the axis, as an ascending table is read.
    for (auto row = inward_.rbegin(); row != inward_.rend(); ++row)
      beam_.add(static_cast<double>(row->first), static_cast<double>(row->second));
  }
  const TableBeam beam = beam_.figures();
  // For example, with a step of 0.5 degrees and half power at 1.2 degrees, below 3 * 0.5 = 1.5,
  // xDecimals_ drops by one, never below 1. This happens before xText is used for the captions and
  // marks.
  if (beam.halfPower && expectedRows_ >= 2) {
    // A main beam that few rows span is read to about a row step, not a
    // tenth of one: a digit less.
    const double step =
        std::fabs(static_cast<double>(lastX_) - static_cast<double>(firstX_)) /
        (expectedRows_ - 1);
    if (beam.halfPower->x < kResolvedHalfPowerSteps * step)
      xDecimals_ = std::max(1, xDecimals_ - 1);
  }
  return beam;
}

void PatternFigure::finish(const PatternText& text, std::ostream& svg) {
  const bool uSpace = kind_ == PatternKind::USpace;
  const char* title = uSpace ? "U-space pattern" : "Angular pattern";
  // A notice replaces the chart entirely: no curve, marks or overlay, but the counts still appear.
  if (!text.notDrawn.empty()) {
    // Why, instead of a frame: the rows stay in the CSV and the log.
    std::vector<std::string> lines = {text.notDrawn, countsLine()};
    for (const std::string& line : text.reference) lines.push_back(line);
    for (const std::string& line : text.figure.about) lines.push_back(line);
    svg << plot::renderNotice(title, shownWarnings(text.figure.warnings), lines);
    return;
  }
  plot::Chart chart;
  chart.title = title;
  chart.warnings = shownWarnings(text.figure.warnings);
  chart.x.label =
      uSpace ? "u = sin(\u03b8)\u00b7D/\u03bb" : "angle from the axis (degrees)";
  // The x axis runs from the smaller end to the larger whatever the table's order; an angular one
  // is clamped to the forward hemisphere, like the thinner.
  double lo = static_cast<double>(std::min(firstX_, lastX_));
  double hi = static_cast<double>(std::max(firstX_, lastX_));
  if (!uSpace) {
    const double limit = static_cast<double>(kForwardLimitDeg);
    lo = std::clamp(lo, -limit, limit);
    hi = std::clamp(hi, -limit, limit);
  }
  chart.x.lo = lo;
  chart.x.hi = hi;
  chart.x.expandToTicks = false;
  chart.y.label = text.yLabel;
  // This must run before the overlay and the marks, which clamp to chart.y.
  setRange(chart);

  shadeSampling(chart, text.sampling);
  plot::Curve curve;
  curve.runs = thinner_.finish();
  const double stepU = rowStepU(text);
  const bool points = stepU > kJoinedRowsStepU;
  if (points) {
    // Each row alone: a run of one point is drawn as a dot.
    std::vector<plot::Polyline> dots;
    for (const plot::Polyline& run : curve.runs) {
      for (const plot::Point& p : run) dots.push_back({p});
    }
    curve.runs = std::move(dots);
    curve.width = 1.0;
  }
  // The table's curve is labelled only when an overlay with runs is drawn beside it.
  if (text.accurate && !text.accurate->runs.empty()) curve.label = "the table's rows";
  chart.curves.push_back(std::move(curve));
  // The overlay, the beam marks and the beam caption appear only when some row set a dB range.
  if (span_.range() && text.accurate) drawAccurate(chart, *text.accurate);
  const TableBeam beam = readBeam();
  if (span_.range()) markBeam(chart, beam, text);

  chart.caption.push_back(countsLine());
  if (points) {
    chart.caption.push_back(
        "The rows lie up to " + plot::shownFixed(stepU, 2) +
        " apart in u, where a lobe is about 1 wide: they are drawn as points, since "
        "lines between them would draw lobes that are not there.");
  }
  if (span_.range()) chart.caption.push_back(beamLine(beam, text));
  if (span_.range() && text.accurate && !text.accurate->caption.empty())
    chart.caption.push_back(text.accurate->caption);
  // The sampling caption appears under the same condition as shadeSampling's bands: the axis
  // reaches past the limit on either side.
  if (std::isfinite(text.sampling.x) &&
      std::max(std::fabs(chart.x.lo), std::fabs(chart.x.hi)) > text.sampling.x)
    chart.caption.push_back(text.sampling.caption);
  for (const std::string& line : text.reference) chart.caption.push_back(line);
  for (const std::string& line : text.figure.about) chart.caption.push_back(line);
  for (const std::string& line : text.figure.otherFigures) chart.caption.push_back(line);
  svg << plot::renderChart(chart);
}

}  // namespace gregorian
