#include "report/figure_beam_reading.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "plot/numbers.h"

namespace gregorian {

namespace {

// A rise above the peak smaller than this is taken as rounding of the
// printed table, not as a main beam off the axis.
constexpr double kPeakTolerance = 0.005;
// A row past the half-power point that lies further below the peak than
// this leaves the main beam between two rows: interpolating there, or
// taking the next dip for the first null, would invent figures.
constexpr double kCoarseDrop = 10.0;

double field(double dB) { return std::pow(10.0, dB / 20.0); }

// The top of the parabola in dB through three rows, the middle the highest,
// or the middle row where the parabola gives no top between them.
TableBeam::At parabolaTop(double x0, double dB0, double x1, double dB1, double x2,
                          double dB2) {
  TableBeam::At top{x1, dB1};
  const double d1 = (dB1 - dB0) / (x1 - x0);
  const double d2 = (dB2 - dB1) / (x2 - x1);
  const double curvature = (d2 - d1) / (x2 - x0);
  if (curvature < 0.0 && std::isfinite(curvature)) {
    const double xTop = (x0 + x1) / 2.0 - d1 / (2.0 * curvature);
    if (xTop >= x0 && xTop <= x2) {
      top = {xTop, dB0 + d1 * (xTop - x0) + curvature * (xTop - x0) * (xTop - x1)};
    }
  }
  return top;
}

}  // namespace

void BeamReading::stop(std::string why) {
  if (figures_.missing.empty()) figures_.missing = std::move(why);
  stage_ = Stage::Done;
}

void BeamReading::add(double x, double dB) {
  if (stage_ == Stage::Done) return;
  const double a = std::fabs(x);
  if (stage_ == Stage::SeekingAxis) return seekAxis(a, dB);
  const bool interrupted = std::isnan(dB) || !(a > last_[2].x);
  if (interrupted && stage_ == Stage::SeekingPeakSidelobe) {
    // The beam is read; the peak sidelobe is that of the rows so far.
    stage_ = Stage::Done;
    return;
  }
  if (std::isnan(dB)) return stop("a row without a value interrupts the beam");
  if (!(a > last_[2].x)) return stop("the rows turn back towards the axis");
  last_[0] = last_[1];
  last_[1] = last_[2];
  last_[2] = {a, dB};
  rows_ = std::min(rows_ + 1, 3);
  switch (stage_) {
    case Stage::MainLobe:
      return readHalfPower(a, dB);
    case Stage::SeekingNull:
      return readFirstNull(a, dB);
    case Stage::SeekingSidelobe:
      return readFirstSidelobe(a, dB);
    case Stage::SeekingPeakSidelobe:
      return readPeakSidelobe(a, dB);
    case Stage::SeekingAxis:
    case Stage::Done:
      return;
  }
}

void BeamReading::seekAxis(double a, double dB) {
  if (a <= axisTolerance_) {
    if (!std::isfinite(dB)) return stop("the row on the axis has no finite value");
    figures_.peak = TableBeam::At{0.0, dB};
    marks_ |= 1u << 0;
    stage_ = Stage::MainLobe;
    approached_ = rows_ > 0;
    rows_ = 1;
    last_[2] = {0.0, dB};
    return;
  }
  // Rows may run towards the axis first (a table from -x to x).
  if (rows_ > 0 && a > last_[2].x) return stop("the table has no row on the axis");
  rows_ = 1;
  last_[2] = {a, dB};
}

void BeamReading::readHalfPower(double a, double dB) {
  const Row& r1 = last_[1];
  const double peak = figures_.peak->dB;
  if (dB > peak + kPeakTolerance) return stop("the beam rises off the axis");
  if (dB <= peak + kHalfPowerDb) {
    if (dB < peak - kCoarseDrop) {
      return stop(
          "the rows are too far apart to read the beam: the first row past "
          "its half-power point is already " +
          plot::shownFixed(std::floor(peak - dB), 0) + " dB down");
    }
    const double level = peak + kHalfPowerDb;
    const double t = (level - r1.dB) / (dB - r1.dB);
    figures_.halfPower = TableBeam::At{r1.x + t * (a - r1.x), level};
    marks_ |= 1u << 1;
    stage_ = Stage::SeekingNull;
  }
}

void BeamReading::readFirstNull(double a, double dB) {
  const Row& r0 = last_[0];
  const Row& r1 = last_[1];
  if (!(dB > r1.dB) || rows_ < 3) return;
  // r1 is the lowest row: the null lies between it and its lower
  // neighbour, where a field with the slope on the other side would
  // reach zero.
  const double m0 = field(r0.dB);
  const double m1 = field(r1.dB);
  const double m2 = field(dB);
  double at = r1.x;
  if (m2 < m0 && m0 > m1) {
    at = std::min(r1.x + m1 * (r1.x - r0.x) / (m0 - m1), a);
  } else if (m2 > m1) {
    at = std::max(r1.x - m1 * (a - r1.x) / (m2 - m1), r0.x);
  }
  figures_.firstNull = TableBeam::At{at, r1.dB};
  marks_ |= 1u << 2;
  stage_ = Stage::SeekingSidelobe;
}

void BeamReading::readFirstSidelobe(double a, double dB) {
  const Row& r0 = last_[0];
  const Row& r1 = last_[1];
  if (!(dB < r1.dB)) return;
  figures_.firstSidelobe = parabolaTop(r0.x, r0.dB, r1.x, r1.dB, a, dB);
  marks_ |= 1u << 3;
  stage_ = Stage::SeekingPeakSidelobe;
}

void BeamReading::readPeakSidelobe(double a, double dB) {
  const Row& r0 = last_[0];
  const Row& r1 = last_[1];
  // Every later top of the rows; the highest, if above the first.
  if (!(dB < r1.dB && r1.dB > r0.dB) || rows_ < 3) return;
  const TableBeam::At top = parabolaTop(r0.x, r0.dB, r1.x, r1.dB, a, dB);
  const double highest =
      figures_.peakSidelobe ? figures_.peakSidelobe->dB : figures_.firstSidelobe->dB;
  if (top.dB > highest) {
    figures_.peakSidelobe = top;
    marks_ |= 1u << 4;
  }
}

TableBeam BeamReading::figures() const {
  TableBeam f = figures_;
  if (!f.missing.empty()) return f;
  switch (stage_) {
    case Stage::SeekingAxis:
      f.missing = "the table has no row on the axis";
      break;
    case Stage::MainLobe:
      f.missing = approached_ && rows_ == 1
                      ? "the table runs towards the axis and ends there"
                      : "the table ends before the beam is 3 dB down";
      break;
    case Stage::SeekingNull:
      f.missing = "the table ends before the first null";
      break;
    case Stage::SeekingSidelobe:
      f.missing = "the table ends before the first sidelobe";
      break;
    case Stage::SeekingPeakSidelobe:
    case Stage::Done:
      break;
  }
  return f;
}

}  // namespace gregorian
