/*
 * Tallies feed-warning texts across rows, keeping each distinct text once, in first-seen order,
 * with its row count. `add` folds in one combination's feeds, and `merge` appends a later tally's
 * counts. `lines` turns the tally into text.
 */
#include "study_runs/warning_tally.h"

#include <algorithm>

namespace gregorian {

void WarningTally::count(const std::string& text, std::uint64_t rows) {
  // A linear search over a vector keeps entries in first-seen order.
  const auto found = std::find_if(counts_.begin(), counts_.end(),
                                  [&](const auto& entry) { return entry.first == text; });
  if (found == counts_.end()) {
    counts_.emplace_back(text, rows);
  } else {
    found->second += rows;
  }
}

void WarningTally::add(const CombinationResults& results) {
  for (const FeedResults& feed : results.feeds) {
    // Each occurrence in a feed's list adds one row.
    for (const std::string& text : feed.warnings) count(text, 1);
  }
}

void WarningTally::merge(const WarningTally& later) {
  // Texts found only in `later` land after this tally's, so call merge in row order.
  for (const auto& [text, rows] : later.counts_) count(text, rows);
}

std::vector<std::string> WarningTally::lines() const {
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < counts_.size() && i < kShownWarnings; ++i) {
    const std::uint64_t rows = counts_[i].second;
    shown.push_back(counts_[i].first + " (" + std::to_string(rows) +
                    (rows == 1 ? " row)" : " rows)"));
  }
  // With 13 distinct texts, 10 are shown, then "3 more feed warnings…".
  if (counts_.size() > kShownWarnings) {
    shown.push_back(std::to_string(counts_.size() - kShownWarnings) +
                    " more feed warnings: the column feed_warning holds each row's");
  }
  return shown;
}

}  // namespace gregorian
