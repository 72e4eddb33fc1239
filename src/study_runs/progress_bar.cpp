#include "study_runs/progress_bar.h"

#include <string>

#include "io/output_file.h"

namespace gregorian {

namespace {

constexpr int kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(std::ostream& err, std::uint64_t total, bool shown)
    : err_(err), total_(total), shown_(shown && total > 0) {}

ProgressBar::~ProgressBar() {
  try {
    finish();
  } catch (const std::exception&) {
    // A terminal that went away leaves nothing to clear.
  }
}

void ProgressBar::update(std::uint64_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - last_ < kRedrawInterval && done < total_) return;
  last_ = now;
  draw(done);
}

void ProgressBar::draw(std::uint64_t done) {
  const auto filled = static_cast<int>(done * kBarWidth / total_);
  const auto percent = static_cast<int>(done * 100 / total_);
  std::string line = "\r[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
  line += "] " + std::to_string(percent) + "%  " + std::to_string(done) + " of " +
          std::to_string(total_) + " combinations";
  // Held open before it is seen: a ^C at the sight of it ends the line too.
  holdErrorLineOpen(true);
  drawn_ = true;
  err_ << line << std::flush;
}

void ProgressBar::finish() {
  if (!drawn_) return;
  drawn_ = false;
  holdErrorLineOpen(false);
  // "\r", as many blanks as the widest line, "\r".
  err_ << '\r' << std::string(kBarWidth + 64, ' ') << '\r' << std::flush;
}

}  // namespace gregorian
