#pragma once
// The main beam of a pattern table read from its rows as they stream past,
// as a reviewer would read it off the printed table: the peak on the axis,
// the half-power point, the first null and the first sidelobe, each
// interpolated between the rows around it. Nothing is kept but the last
// three rows.

#include <optional>
#include <string>

namespace gregorian {

// The amplitude of the pattern of a circular aperture depends on the
// distance from the axis only: the rows are read outwards from the row on
// the axis, by |x|.
struct TableBeam {
  struct At {
    double x = 0.0;   // |u|, or degrees from the axis
    double dB = 0.0;  // as the table gives it
  };
  std::optional<At> peak;       // the row on the axis
  std::optional<At> halfPower;  // 3.01 dB below the peak, linear in dB between rows
  // Between the two rows around the lowest one, where a field falling and
  // rising linearly through zero would cross it; dB is the lowest row's
  // value, the true null lying deeper.
  std::optional<At> firstNull;
  // The top of the parabola in dB through the highest row and its two
  // neighbours.
  std::optional<At> firstSidelobe;
  // The highest lobe of the rows read beyond the first sidelobe, read the
  // same way, where it is higher than the first: empty otherwise.
  std::optional<At> peakSidelobe;
  // Why the first figure that is missing is: empty when all four are read.
  std::string missing;
};

class BeamReading {
 public:
  // A row within axisTolerance of x = 0 counts as the row on the axis.
  explicit BeamReading(double axisTolerance) : axisTolerance_(axisTolerance) {}

  // The next row; nothing more is read once the figures are complete or
  // the rows stop running outwards from the axis.
  void add(double x, double dB);

  TableBeam figures() const;

  // The figures read or read anew since the last call, bit k for the k-th
  // of peak, half-power point, first null, first sidelobe and peak
  // sidelobe; the row that completed them lies within a row or two of
  // each.
  unsigned takeMarks() {
    const unsigned marks = marks_;
    marks_ = 0;
    return marks;
  }

 private:
  enum class Stage {
    SeekingAxis,
    MainLobe,
    SeekingNull,
    SeekingSidelobe,
    SeekingPeakSidelobe,
    Done
  };
  struct Row {
    double x = 0.0;
    double dB = 0.0;
  };
  void stop(std::string why);
  // Each stage on the next row (a: its distance from the axis); the stages
  // after the axis find it in last_[2].
  void seekAxis(double a, double dB);
  void readHalfPower(double a, double dB);
  void readFirstNull(double a, double dB);
  void readFirstSidelobe(double a, double dB);
  void readPeakSidelobe(double a, double dB);

  double axisTolerance_;
  Stage stage_ = Stage::SeekingAxis;
  TableBeam figures_;
  int rows_ = 0;             // rows kept in last_, at most three
  bool approached_ = false;  // rows ran towards the axis before it
  Row last_[3];              // the latest row last
  unsigned marks_ = 0;
};

// Half of the power: 20 log10(1/sqrt 2).
inline constexpr double kHalfPowerDb = -3.0103;

}  // namespace gregorian
