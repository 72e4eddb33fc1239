#include "study_runs/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace gregorian {
namespace progress_bar_test {

// In a script nothing at all reaches standard error.
TEST(ProgressBarTest, HiddenWritesNothing) {
  std::ostringstream err;
  {
    ProgressBar bar(err, 10, false);
    bar.update(5);
    bar.update(10);
  }
  EXPECT_EQ(err.str(), "");
}

// At a terminal the bar is redrawn in place on one line and cleared at the
// end, so that what follows starts at the line's beginning.
TEST(ProgressBarTest, ShownRedrawsInPlaceAndClears) {
  std::ostringstream err;
  ProgressBar bar(err, 4, true);
  bar.update(1);
  bar.update(4);  // the last update is drawn, however soon after
  bar.finish();
  const std::string text = err.str();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.rfind("\r[##########", 0), 0u);
  EXPECT_NE(text.find("] 25%  1 of 4 combinations"), std::string::npos);
  EXPECT_NE(text.find("] 100%  4 of 4 combinations"), std::string::npos);
  const std::size_t clear = text.rfind('\r', text.size() - 2);
  EXPECT_EQ(text.substr(clear + 1, text.size() - clear - 2),
            std::string(text.size() - clear - 2, ' '));
  EXPECT_EQ(text.back(), '\r');
}

}  // namespace progress_bar_test
}  // namespace gregorian
