#pragma once
// One complete dialog session through every section, run once per test
// suite, that the dialog tests change a line of and measure against.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "support/session_runner.h"

namespace gregorian {

// One complete design pass through every section, with a prompt of every
// kind: file names, single reals, real pairs and triples, an integer inside a
// list, integers alone, and yes/no answers both ways. Each name is the index
// of its line in kPass.
// clang-format off
enum Line : std::size_t {
  kLogName, kFocal, kMainDia, kSubDia, kFd,
  kMachiningQ, kMachiningRange,
  kTicraSubQ, kTicraSubName, kTicraSubSweep,
  kChampSubQ, kChampSubName, kChampSubUnit, kChampSubSweep,
  kTicraMainQ,
  kChampMainQ, kChampMainName, kChampMainUnit, kChampMainSweep,
  kFeedQ, kFeed, kUSpaceQ, kURange, kUSpaceAgainQ,
  kPatternQ, kFrequency, kPatternUnit, kAngles, kNormalisedQ, kPatternAgainQ,
  kFeedAgainQ, kSweepQ, kSweepChoice, kSweepLevel, kSweepRange,
  kNextSub, kNextFocal, kLineCount
};
// clang-format on

extern const std::vector<std::string> kPass;

// The pass with one line typed differently, or one line typed before it.
std::vector<std::string> replaced(std::size_t line, const std::string& typed);
std::vector<std::string> insertedBefore(std::size_t line, const std::string& typed);

class DialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // The uninterrupted pass every case is measured against.
  static const SessionRun& reference() { return *reference_; }
  // The export files it leaves, by name.
  static const std::vector<std::pair<std::string, std::string>>& referenceFiles() {
    return *referenceFiles_;
  }

  // A session that ended with a fatal error while it waited for line `line`
  // of the pass: one line on standard error, and the console and the log
  // exactly as the uninterrupted pass had them at that wait.
  static void expectEndedAt(const SessionRun& s, std::size_t line,
                            const std::string& err);

  // A session whose answers were passed over, refused or asked again at line
  // `line`: its results are those of the reference pass, and its console is
  // the reference console with `repeated` shown at that prompt.
  void expectReferenceResults(const SessionRun& s, std::size_t line,
                              const std::string& repeated) const;

  // Ending the input at every line of the session: each time the run ends with
  // the end-of-input error, and the log holds exactly what was on disk while
  // the whole session waited there, a prefix of the whole session's log.
  static void expectEveryWaitKeepsTheLog(const std::vector<std::string>& lines,
                                         const SessionRun& whole);

  ScratchFolder folder_;

 private:
  static inline SessionRun* reference_ = nullptr;
  static inline std::vector<std::pair<std::string, std::string>>* referenceFiles_ =
      nullptr;
};

}  // namespace gregorian
