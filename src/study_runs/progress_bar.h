#pragma once
// A progress bar on standard error while a long study runs at a terminal:
// one line redrawn in place, at most every kRedrawInterval, and cleared at
// the end so that the account that follows starts on a clean line.

#include <chrono>
#include <cstdint>
#include <ostream>

namespace gregorian {

inline constexpr std::chrono::milliseconds kRedrawInterval{100};

class ProgressBar {
 public:
  // Draws nothing unless shown: in a script the bar would be noise in a log.
  ProgressBar(std::ostream& err, std::uint64_t total, bool shown);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void update(std::uint64_t done);
  // Clears the line.
  void finish();

 private:
  void draw(std::uint64_t done);

  std::ostream& err_;
  std::uint64_t total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace gregorian
