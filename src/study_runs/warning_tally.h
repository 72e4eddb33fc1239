#pragma once
// The feed warnings of a trade study's rows, each distinct text once with
// the number of rows that carry it, in the order the rows first carry them:
// a study of a thousand rows says each thing once on standard error.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "study_runs/row_evaluation.h"

namespace gregorian {

class WarningTally {
 public:
  // Every warning of every feed of a combination's rows.
  void add(const CombinationResults& results);
  // Another tally's counts after this one's (the rows that follow).
  void merge(const WarningTally& later);

  // The lines for standard error, without the program's prefix: at most
  // kShownWarnings texts, then how many more the column feed_warning holds.
  std::vector<std::string> lines() const;

  static constexpr std::size_t kShownWarnings = 10;

 private:
  void count(const std::string& text, std::uint64_t rows);

  std::vector<std::pair<std::string, std::uint64_t>> counts_;
};

}  // namespace gregorian
