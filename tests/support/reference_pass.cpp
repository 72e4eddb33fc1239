/*
 * Holds the typed lines of the reference pass and the helpers that copy it with one line changed
 * or added. The reference is run once per suite, and its SessionRun and export files are kept in
 * heap statics. The expect helpers compare each case against those statics. SetUpTestSuite must
 * run before any helper, since reference() dereferences the pointer it sets. kPass is indexed by
 * the Line enum, so editing the pass means editing both in step.
 */
#include "support/reference_pass.h"

namespace gregorian {

// clang-format off
const std::vector<std::string> kPass = {
    "report.log", "36", "120", "12", "0.4",
    "y", "0,12,4",
    "y", "sub.tab", "0 12 3",
    "y", "sub.champ", "3", "0 12 3",
    "n",
    "y", "main.champ", "4", "12 120 3",
    "y", "120 -10", "y", "0 2 1", "n",
    "y", "10", "4", "0 2 1", "n", "n",
    "n", "y", "1", "-10", "100 140 20",
    "-1", "0",
};
// clang-format on

std::vector<std::string> replaced(std::size_t line, const std::string& typed) {
  // kPass is copied, so every case starts from the unchanged pass; line must be below its size.
  std::vector<std::string> lines = kPass;
  lines[line] = typed;
  return lines;
}

std::vector<std::string> insertedBefore(std::size_t line, const std::string& typed) {
  std::vector<std::string> lines = kPass;
  // The typed line takes index `line` and shifts that line and every later one up by one; line
  // equal to the size appends.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line), typed);
  return lines;
}

void DialogTest::SetUpTestSuite() {
  // The folder is removed when setup returns, so the exports must be read into memory before then.
  ScratchFolder folder;
  // Allocated on the heap to outlive every test of the suite; TearDownTestSuite frees both.
  reference_ = new SessionRun(runSession(kPass, folder));
  referenceFiles_ = new std::vector<std::pair<std::string, std::string>>;
  // The exports are left out of the folder's listing order on purpose:
  // compared by name.
  for (const char* name : {"sub.tab", "sub.champ", "main.champ"}) {
    referenceFiles_->emplace_back(name, readFile(folder.path() / name));
  }
}

void DialogTest::TearDownTestSuite() {
  delete reference_;
  delete referenceFiles_;
}

void DialogTest::expectEndedAt(const SessionRun& s, std::size_t line,
                               const std::string& err) {
  // Status 2 is the fatal-error exit.
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.err, err);
  // Guards the indexing below; consoleAtWait and logAtWait are pushed together, so they have the
  // same size.
  ASSERT_LT(line, reference().logAtWait.size());
  EXPECT_EQ(s.console, reference().consoleAtWait[line]);
  EXPECT_EQ(s.log, reference().logAtWait[line]);
}

void DialogTest::expectReferenceResults(const SessionRun& s, std::size_t line,
                                        const std::string& repeated) const {
  const SessionRun& ref = reference();
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.err, "");
  EXPECT_EQ(s.log, ref.log);
  // Splices `repeated` at the console length of the reference's wait for `line`: with "ab" shown
  // there and "X" repeated, "abcd" is expected as "abXcd".
  const std::size_t at = ref.consoleAtWait[line].size();
  EXPECT_EQ(s.console, ref.console.substr(0, at) + repeated + ref.console.substr(at));
  for (const auto& [name, text] : referenceFiles()) {
    // Read from the fixture's own folder, so s must have run in folder_.
    EXPECT_EQ(readFile(folder_.path() / name), text) << name;
  }
}

void DialogTest::expectEveryWaitKeepsTheLog(const std::vector<std::string>& lines,
                                            const SessionRun& whole) {
  // One folder serves every cut run; runSession empties it before each.
  ScratchFolder folder;
  ASSERT_FALSE(whole.logAtWait.empty());
  for (std::size_t k = 0; k < whole.logAtWait.size(); ++k) {
    SCOPED_TRACE("input ends after line " + std::to_string(k));
    // Each snapshot must be a prefix of the final log and of the next snapshot: the log on disk
    // only ever grows.
    EXPECT_EQ(whole.log.compare(0, whole.logAtWait[k].size(), whole.logAtWait[k]), 0);
    if (k > 0) {
      EXPECT_EQ(whole.logAtWait[k].compare(0, whole.logAtWait[k - 1].size(),
                                           whole.logAtWait[k - 1]),
                0);
    }
    // With k lines typed, the program waits for line k and meets end of input there.
    const SessionRun cut = runSession(lines, folder, k, lines[0]);
    EXPECT_EQ(cut.status, 2);
    // The warnings of the results so far, then the one line of the error.
    const std::size_t lastLine = cut.err.rfind('\n', cut.err.size() - 2) + 1;
    const std::string warnings = cut.err.substr(0, lastLine);
    const std::string error = cut.err.substr(lastLine);
    EXPECT_EQ(whole.err.compare(0, warnings.size(), warnings), 0) << cut.err;
    EXPECT_EQ(error.rfind("gregorian: end of input while reading the ", 0), 0u)
        << cut.err;
    EXPECT_TRUE(error.ends_with(" (standard input)\n")) << cut.err;
    // Exactly one newline, at the end, so the error is one line.
    EXPECT_EQ(error.find('\n'), error.size() - 1) << cut.err;
    EXPECT_EQ(cut.console, whole.consoleAtWait[k]);
    EXPECT_EQ(cut.log, whole.logAtWait[k]);
  }
}

}  // namespace gregorian
