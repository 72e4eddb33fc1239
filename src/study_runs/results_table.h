#pragma once
// The results of a trade study as a table: one row per combination and feed
// (one row for a design without feeds), as CSV with a header line and as
// JSON Lines after a header record. Both hold the same columns:
// - combination, design and feed (from 1);
// - the inputs under their keys: unit, surface_rms, blockage_diameter, the
//   design's values, the feed's model and parameters, and each trade-study
//   key that is no single number (a range) under its path;
// - the design's dimensions, named as the JSON report names them;
// - spillover_loss_db and amplitude_taper_db as the dialog computes them,
//   for the dialog's feed law only;
// - the budget: spillover, illumination, phase, blockage and aperture
//   efficiency, then for each angular pattern of a feed its frequency and
//   the surface efficiency, aperture efficiency, gain and beam figures
//   there (in CSV numbered from 1: gain_dbi_1; in JSON the list
//   "frequencies" in the object "budget").
// A value that is absent or not a number is an empty cell in CSV and null in
// JSON; a design that cannot be built keeps only its inputs. Single-precision
// values are written as the shortest text that reads back to the same float,
// the budget's doubles as the shortest that reads back to the same double.

#include <cstddef>
#include <string>

#include "study/study.h"
#include "study_runs/row_evaluation.h"

namespace gregorian {

// What the header record of the JSON Lines says of the run.
struct TableRun {
  std::string studyFile;
  std::uint64_t combinations = 0;  // in the whole study
  std::uint64_t first = 0;         // the first combination of this file, from 0
  std::uint64_t count = 0;         // combinations in this file
};

class ResultCells;

class ResultsTable {
 public:
  explicit ResultsTable(const Study& study);

  std::string csvHeader() const;
  std::string jsonHeader(const TableRun& run) const;

  // Appends the rows of a combination to both texts, each row a line.
  // Returns the number of rows.
  std::size_t appendRows(const CombinationResults& results, std::string& csv,
                         std::string& json) const;

  // The JSON object of the row of one feed (0-based), without a line end.
  std::string jsonRow(const CombinationResults& results, std::size_t feed) const;

 private:
  // The cells of one row to cells; in the header (results nullptr) their
  // names. feedValues: the feed's inputs; feed: its results, nullptr for a
  // design that cannot be built.
  void writeRow(ResultCells& cells, const CombinationResults* results,
                const StudyFeed* feedValues, const FeedResults* feed) const;
  void writePlace(ResultCells& cells, const CombinationResults* results,
                  const StudyDesign* design, const StudyFeed* feedValues) const;
  void writeInputs(ResultCells& cells, const CombinationResults* results,
                   const StudyDesign* design, const StudyFeed* feedValues) const;
  void writeDimensions(ResultCells& cells, const CombinationResults* results,
                       const FeedResults* feed) const;
  void writeBudget(ResultCells& cells, const StudyFeed* feedValues,
                   const FeedResults* feed) const;

  struct AxisColumn {
    std::size_t axis;  // in the study's axes
    std::string name;
  };

  const Study& study_;
  std::vector<AxisColumn> axisColumns_;
  // The most angular patterns of any feed: the frequency columns of CSV.
  std::size_t frequencyColumns_ = 0;
};

}  // namespace gregorian
