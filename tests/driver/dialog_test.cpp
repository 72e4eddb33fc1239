#include "driver/dialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "driver/ask.h"
#include "driver/keyboard.h"

namespace gregorian {
namespace {

namespace fs = std::filesystem;

// A folder of its own for every session, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (fs::temp_directory_path() / "gregorian-dialog-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }

  void empty() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
  }

 private:
  fs::path path_;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

// Hands the typed lines to the program one at a time (input ends after
// `limit` lines) and notes, each time the program asks for the next line,
// what the console shows and what the report log holds on disk: the state in
// which a user would find the run while it waits there.
class ScriptBuffer : public std::streambuf {
 public:
  ScriptBuffer(const std::vector<std::string>& lines, std::size_t limit,
               const std::ostringstream& console, fs::path logPath)
      : lines_(lines), limit_(limit), console_(console), logPath_(std::move(logPath)) {}

  std::vector<std::string> consoleAtWait;
  std::vector<std::string> logAtWait;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (consoleAtWait.size() == next_) {
      consoleAtWait.push_back(console_.str());
      logAtWait.push_back(readFile(logPath_));
    }
    if (next_ >= limit_ || next_ >= lines_.size()) return traits_type::eof();
    current_ = lines_[next_++] + "\n";
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t limit_;
  const std::ostringstream& console_;
  fs::path logPath_;
  std::size_t next_ = 0;
  std::string current_;
};

struct SessionRun {
  int status = -1;
  std::string console;
  std::string err;
  std::string log;
  std::vector<std::string> consoleAtWait;  // [k]: while line k was awaited
  std::vector<std::string> logAtWait;
};

constexpr std::size_t kAll = static_cast<std::size_t>(-1);

// Runs one whole session in an emptied folder. logName names the report log
// whose contents are collected (the first typed line, as a rule).
SessionRun runSession(const std::vector<std::string>& lines, const ScratchFolder& folder,
                      std::size_t limit = kAll, std::string logName = "") {
  folder.empty();
  if (logName.empty() && !lines.empty()) logName = lines[0];
  const fs::path logPath = folder.path() / logName;
  std::ostringstream out;
  std::ostringstream err;
  ScriptBuffer script(lines, limit, out, logPath);
  std::istream in(&script);
  SessionRun s;
  s.status = runDialog(in, out, err, folder.path());
  s.console = out.str();
  s.err = err.str();
  s.log = readFile(logPath);
  s.consoleAtWait = script.consoleAtWait;
  s.logAtWait = script.logAtWait;
  return s;
}

// One complete design pass through every section, with a prompt of every
// kind: file names, single reals, real pairs and triples, an integer inside a
// list, integers alone, and yes/no answers both ways.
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
  std::vector<std::string> lines = kPass;
  lines[line] = typed;
  return lines;
}

std::vector<std::string> insertedBefore(std::size_t line, const std::string& typed) {
  std::vector<std::string> lines = kPass;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line), typed);
  return lines;
}

class DialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ScratchFolder folder;
    reference_ = new SessionRun(runSession(kPass, folder));
    referenceFiles_ = new std::vector<std::pair<std::string, std::string>>;
    // The exports are left out of the folder's listing order on purpose:
    // compared by name.
    for (const char* name : {"sub.tab", "sub.champ", "main.champ"}) {
      referenceFiles_->emplace_back(name, readFile(folder.path() / name));
    }
  }
  static void TearDownTestSuite() {
    delete reference_;
    delete referenceFiles_;
  }

  // The uninterrupted pass every case is measured against.
  static const SessionRun& reference() { return *reference_; }

  // A session that ended with a fatal error while it waited for line `line`
  // of the pass: one line on standard error, and the console and the log
  // exactly as the uninterrupted pass had them at that wait.
  static void expectEndedAt(const SessionRun& s, std::size_t line,
                            const std::string& err) {
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err, err);
    ASSERT_LT(line, reference().logAtWait.size());
    EXPECT_EQ(s.console, reference().consoleAtWait[line]);
    EXPECT_EQ(s.log, reference().logAtWait[line]);
  }

  // Ending the input at every line of the session: each time the run ends with
  // the end-of-input error, and the log holds exactly what was on disk while
  // the whole session waited there, a prefix of the whole session's log.
  static void expectEveryWaitKeepsTheLog(const std::vector<std::string>& lines,
                                         const SessionRun& whole) {
    ScratchFolder folder;
    ASSERT_FALSE(whole.logAtWait.empty());
    for (std::size_t k = 0; k < whole.logAtWait.size(); ++k) {
      SCOPED_TRACE("input ends after line " + std::to_string(k));
      EXPECT_EQ(whole.log.compare(0, whole.logAtWait[k].size(), whole.logAtWait[k]), 0);
      if (k > 0) {
        EXPECT_EQ(whole.logAtWait[k].compare(0, whole.logAtWait[k - 1].size(),
                                             whole.logAtWait[k - 1]),
                  0);
      }
      const SessionRun cut = runSession(lines, folder, k, lines[0]);
      EXPECT_EQ(cut.status, 2);
      EXPECT_EQ(cut.err.rfind("gregorian: end of input while reading the ", 0), 0u)
          << cut.err;
      EXPECT_TRUE(cut.err.ends_with(" (standard input)\n")) << cut.err;
      EXPECT_EQ(cut.err.find('\n'), cut.err.size() - 1) << cut.err;
      EXPECT_EQ(cut.console, whole.consoleAtWait[k]);
      EXPECT_EQ(cut.log, whole.logAtWait[k]);
    }
  }

  ScratchFolder folder_;

 private:
  static inline SessionRun* reference_ = nullptr;
  static inline std::vector<std::pair<std::string, std::string>>* referenceFiles_ =
      nullptr;

 protected:
  static const std::vector<std::pair<std::string, std::string>>& referenceFiles() {
    return *referenceFiles_;
  }
};

TEST_F(DialogTest, ReferencePassCompletes) {
  ASSERT_EQ(kPass.size(), kLineCount);
  EXPECT_EQ(reference().status, 0);
  EXPECT_EQ(reference().err, "");
  EXPECT_TRUE(reference().console.ends_with("Stop - Program terminated.\n"));
  // The pass reads every line it is given and then nothing more.
  EXPECT_EQ(reference().logAtWait.size(), kLineCount);
  for (const auto& [name, text] : referenceFiles()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(text.empty());
  }
}

TEST_F(DialogTest, EndOfInputAtEveryPromptKeepsTheLog) {
  expectEveryWaitKeepsTheLog(kPass, reference());
}

// Input that cannot be read as asked for, at every kind of prompt.
TEST_F(DialogTest, UnreadableInputEndsTheRunKeepingTheLog) {
  struct Case {
    const char* label;
    std::size_t line;
    std::string typed;
    std::string err;
  };
  const std::string longLine(100000, 'y');
  const std::string kStdin = " (standard input)";
  const Case kCases[] = {
      {"log name longer than a line may be", kLogName, longLine,
       "input line longer than 65536 characters while reading the report log name" +
           kStdin},
      {"log name in a folder that does not exist", kLogName, "no/such/folder/report.log",
       "cannot create the report log (no/such/folder/report.log): No such file or "
       "directory"},
      {"letters for a real", kFocal, "abc",
       "unreadable number \"abc\" for the focal length" + kStdin},
      {"digits past the line length", kFocal, std::string(100000, '9'),
       "input line longer than 65536 characters while reading the focal length" + kStdin},
      {"letters after an exponent", kMainDia, "1e38x",
       "unreadable number \"1e38x\" for the main diameter" + kStdin},
      {"inf", kSubDia, "inf",
       "unreadable number \"inf\" for the subreflector diameter" + kStdin},
      {"nan", kFd, "nan", "unreadable number \"nan\" for the f/D or feed angle" + kStdin},
      {"hexadecimal real", kFd, "0x1p3",
       "unreadable number \"0x1p3\" for the f/D or feed angle" + kStdin},
      {"yes/no answer past the line length", kMachiningQ, longLine,
       "input line longer than 65536 characters while reading the yes/no answer" +
           kStdin},
      {"repeat count", kMachiningRange, "0,12,3*1",
       "unreadable number \"3*1\" for the machining diameters" + kStdin},
      {"slash", kMachiningRange, "0 12 /",
       "unreadable number \"/\" for the machining diameters" + kStdin},
      {"export name in a folder that does not exist", kTicraSubName,
       "no/such/folder/sub.tab",
       "cannot create the export file (no/such/folder/sub.tab): No such file or "
       "directory"},
      {"decimal point in a count", kTicraSubSweep, "0 12 3.0",
       "unreadable integer \"3.0\" for the export diameters" + kStdin},
      {"count past 32 bits", kTicraSubSweep, "0 12 2147483648",
       "unreadable integer \"2147483648\" for the export diameters" + kStdin},
      {"exponent in a count", kTicraSubSweep, "0 12 1e38",
       "unreadable integer \"1e38\" for the export diameters" + kStdin},
      {"tiny count", kTicraSubSweep, "0 12 1e-45",
       "unreadable integer \"1e-45\" for the export diameters" + kStdin},
      {"letters for a count", kTicraSubSweep, "0 12 three",
       "unreadable integer \"three\" for the export diameters" + kStdin},
      {"trailing point in a unit", kChampSubUnit, "3.",
       "unreadable integer \"3.\" for the length unit" + kStdin},
      {"unit as letters", kChampSubUnit, "mm",
       "unreadable integer \"mm\" for the length unit" + kStdin},
      {"unit below 32 bits", kChampMainUnit, "-2147483649",
       "unreadable integer \"-2147483649\" for the length unit" + kStdin},
      {"-1e38 for a unit", kPatternUnit, "-1e38",
       "unreadable integer \"-1e38\" for the length unit" + kStdin},
      {"unit with a D exponent", kPatternUnit, "4d0",
       "unreadable integer \"4d0\" for the length unit" + kStdin},
      {"letters glued to a level", kFeed, "120 -10dB",
       "unreadable number \"-10dB\" for the feed beamwidth and level" + kStdin},
      {"slash ending a list early", kURange, "0 2 /",
       "unreadable number \"/\" for the U range" + kStdin},
      {"frequency in words", kFrequency, "ten",
       "unreadable number \"ten\" for the frequency" + kStdin},
      {"two commas then letters", kAngles, "0,2,,1x",
       "unreadable number \"1x\" for the angle range" + kStdin},
      {"decimal point in a choice", kSweepChoice, "1.0",
       "unreadable integer \"1.0\" for the sweep choice" + kStdin},
      {"huge choice", kSweepChoice, "1e39",
       "unreadable integer \"1e39\" for the sweep choice" + kStdin},
      {"two signs", kSweepLevel, "--10",
       "unreadable number \"--10\" for the fixed level" + kStdin},
      {"sign after sign", kSweepRange, "100 140 +-20",
       "unreadable number \"+-20\" for the sweep range" + kStdin},
      {"a sign alone", kNextSub, "-",
       "unreadable number \"-\" for the subreflector diameter" + kStdin},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // The rest of the pass follows: nothing after the bad line is read.
    const SessionRun s =
        runSession(replaced(c.line, c.typed), folder_, kAll, "report.log");
    expectEndedAt(s, c.line, "gregorian: " + c.err + "\n");
  }
}

// Answers that the dialog passes over or asks again for: the session's
// results are exactly those of the reference pass.
TEST_F(DialogTest, AnswersPassedOverChangeNoResult) {
  struct Case {
    const char* label;
    std::size_t line;
    const char* typed;
    bool insert;           // typed before the line, or instead of it
    std::string repeated;  // console text the retry adds at that prompt
  };
  const std::string unitPrompt = " Enter length units: 1 in., 2 ft., 3 mm, 4 m ";
  const std::string choicePrompt = " Vary: 1 beamwidth, 2 beamwidth level ";
  std::string tooMany = std::to_string(kMaxUSpaceRows);
  tooMany = " Too many points: at most " + std::string(7 - tooMany.size(), ' ') +
            tooMany + " per table\n Enter U (sin(theta)*dia/wavel)  start,stop,step ";
  const Case kCases[] = {
      {"empty line before a real", kFocal, "", true, ""},
      {"blank line before a triple", kMachiningRange, "     ", true, ""},
      {"commas alone before a list", kTicraSubSweep, ",,", true, ""},
      {"empty line before a unit", kChampSubUnit, "", true, ""},
      {"empty line before a choice", kSweepChoice, "", true, ""},
      {"empty answer means no", kTicraMainQ, "", false, ""},
      {"letters without a yes or no", kUSpaceAgainQ, "oui", false, ""},
      {"an n first means no", kNormalisedQ, "any", false, ""},
      {"1e38 as an answer", kPatternAgainQ, "1e38", false, ""},
      {"-1e38 as an answer", kFeedAgainQ, "-1e38", false, ""},
      {"a y past the 20th character", kTicraMainQ, "                    y", false, ""},
      {"empty log name asks again", kLogName, "", true, " Enter output file "},
      {"blank export name asks again", kTicraSubName, "   ", true, " Enter output file "},
      {"unit 0", kChampSubUnit, "0", true, unitPrompt},
      {"unit at the top of 32 bits", kChampMainUnit, "2147483647", true, unitPrompt},
      {"unit at the bottom of 32 bits", kPatternUnit, "-2147483648", true, unitPrompt},
      {"choice at the bottom of 32 bits", kSweepChoice, "-2147483648", true,
       choicePrompt},
      {"choice 3", kSweepChoice, "3", true, choicePrompt},
      {"more U points than a table holds", kURange, "0 1e9 1", true, tooMany},
  };
  const SessionRun& ref = reference();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const auto lines =
        c.insert ? insertedBefore(c.line, c.typed) : replaced(c.line, c.typed);
    const SessionRun s = runSession(lines, folder_, kAll, "report.log");
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(s.log, ref.log);
    const std::size_t at = ref.consoleAtWait[c.line].size();
    EXPECT_EQ(s.console, ref.console.substr(0, at) + c.repeated + ref.console.substr(at));
    for (const auto& [name, text] : referenceFiles()) {
      EXPECT_EQ(readFile(folder_.path() / name), text) << name;
    }
  }
}

// A file name is the line as typed, numbers included.
TEST_F(DialogTest, NumbersAsFileNamesAreNames) {
  std::vector<std::string> lines = replaced(kLogName, "-1e38");
  lines[kTicraSubName] = "1e-45";
  lines[kChampMainName] = "1e39";
  const SessionRun s = runSession(lines, folder_);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.console, reference().console);
  EXPECT_EQ(s.log, reference().log);
  EXPECT_FALSE(fs::exists(folder_.path() / "sub.tab"));
  for (const auto& [name, text] : referenceFiles()) {
    const char* typedName = name == "sub.tab"      ? "1e-45"
                            : name == "main.champ" ? "1e39"
                                                   : name.c_str();
    EXPECT_EQ(readFile(folder_.path() / typedName), text) << name;
  }
}

// Extreme values flow through the formulas; the reports show them as the
// record writer renders them. Expected lines are hand derivations from the
// design formulas in single precision (python3 with struct for the few
// rounded ones, e.g. Pi/DegreeFactor = 180.00003).
TEST_F(DialogTest, ExtremeValuesAreReportedAsComputed) {
  struct Case {
    const char* label;
    std::size_t line;
    const char* typed;
    std::vector<std::string> logHolds;  // whole lines, in order
    const char* file = nullptr;         // an export file and its whole text
    const char* fileText = nullptr;
  };
  const Case kCases[] = {
      // inf*D/q is inf; F - vertexToFeed is inf - inf; q^2/(16 inf) is 0; the
      // arctangent of 2/-inf is -0 and the negative denominator adds pi.
      {"focal length 1e39",
       kFocal,
       "1e39",
       {" Main reflector focal length Infinity",
        " Focus Axis length:         NaN\n"
        " Main Vertex to feed:  Infinity",
        " Main reflector depth:    0.000", " Axis tilt:              180.00"}},
      {"focal length 1e38",
       kFocal,
       "1e38",
       {" Main reflector focal length*********", " Main reflector depth:    0.000"}},
      // 108^2/(16*1.4e-45) is past the float range.
      {"focal length 1e-45",
       kFocal,
       "1e-45",
       {" Main reflector focal length   0.0000", " Main reflector depth: Infinity"}},
      {"main diameter 1e39",
       kMainDia,
       "1e39",
       {" Main diameter:              Infinity",
        " Main diameter:        Infinity\n"
        " Main reflector depth: Infinity"}},
      {"subreflector diameter 1e38",
       kSubDia,
       "1e38",
       {" Subreflector diameter:     *********", " Subreflector dia:    *********"}},
      // 2 atan(0.25/inf) = 0.
      {"f/D 1e39",
       kFd,
       "1e39",
       {" Feed half subtended angle:      0.00", " Effective f/D:        Infinity",
        " Feed subtended angle:     0.00"}},
      // 0.25/1.4e-45 is inf: the half angle is 2 atan(inf) = pi.
      {"f/D 1e-45",
       kFd,
       "1e-45",
       {" Feed half subtended angle:    180.00", " Effective f/D:         0.00000",
        " Feed subtended angle:   360.00"}},
      // The half angle 1e38*DegreeFactor/2 = 8.7e35 rad does not fit.
      {"f/D -1e38", kFd, "-1e38", {" Feed half subtended angle: *********"}},
      // The half angle is inf; 0.25/tan(inf) is NaN.
      {"f/D -1e39",
       kFd,
       "-1e39",
       {" Feed half subtended angle:  Infinity", " Effective f/D:             NaN",
        " Feed subtended angle: Infinity"}},
      // Row counts that are not finite or beyond 32 bits give the heading alone.
      {"machining step 0",
       kMachiningRange,
       "0 12 0",
       {"   Diameter   Depth   \n\n Aperture distribution calculations"}},
      {"machining step 1e-45",
       kMachiningRange,
       "0,12,1e-45",
       {"   Diameter   Depth   \n\n Aperture distribution calculations"}},
      {"machining count beyond 32 bits",
       kMachiningRange,
       "0 1e38 1",
       {"   Diameter   Depth   \n\n Aperture distribution calculations"}},
      {"machining range of infinities",
       kMachiningRange,
       "1e39 1e39 1",
       {"   Diameter   Depth   \n\n Aperture distribution calculations"}},
      // The step (-inf - inf)/1 is -inf; start + 0*step is NaN, and so is
      // every height computed from it.
      {"export diameters inf to -inf",
       kTicraSubSweep,
       "1e39 -1e39 2",
       {},
       "sub.tab",
       " Displaced axis subreflector inner dia: Infinity outer:     -Inf\n"
       "   2   1   1\n"
       "               NaN               NaN\n"
       "               NaN               NaN\n"},
      {"export count negative",
       kTicraSubSweep,
       "0 12 -5",
       {},
       "sub.tab",
       " Displaced axis subreflector inner dia:    0.000 outer:   12.000\n"
       "  -5   1   1\n"},
      {"export count 0",
       kTicraSubSweep,
       "0 12 0",
       {},
       "sub.tab",
       " Displaced axis subreflector inner dia:    0.000 outer:   12.000\n"
       "   0   1   1\n"},
      {"feed of infinities",
       kFeed,
       "1e39 -1e39",
       {" Feed Beamwidth: Infinity Level (dB):     -Inf"}},
      {"U count beyond 32 bits",
       kURange,
       "0 1e38 1",
       {" Sin(Theta)*dia/wavel  Amplitude dB\n Main diameter:         120.000  m"}},
      {"U step 0",
       kURange,
       "0 2 0",
       {" Sin(Theta)*dia/wavel  Amplitude dB\n Main diameter:         120.000  m"}},
      // The wavelength c/inf is 0, so k = pi/0 is inf.
      {"frequency 1e39",
       kFrequency,
       "1e39",
       {" Frequency (GHz):      Infinity\n"
        " Directivity:          Infinity dB without diffraction loss"}},
      // The wavelength c/0 is inf: k is 0, log10(0) is -inf, and every angle
      // has k = 0 too.
      {"frequency 0",
       kFrequency,
       "0",
       {" Frequency (GHz):        0.0000\n"
        " Directivity:         -Infinity dB without diffraction loss",
        " Pattern Angle  Amplitude dB\n"
        "      0.0000    -Infinity\n"
        "      1.0000    -Infinity\n"
        "      2.0000    -Infinity"}},
      {"angle count infinite",
       kAngles,
       "0 1e39 1",
       {" Pattern Angle  Amplitude dB\n\n Beamwidth level dB =   -10.00"}},
      {"sweep level 1e39", kSweepLevel, "1e39", {" Beamwidth level dB = Infinity"}},
      {"sweep step 0",
       kSweepRange,
       "100 140 0",
       {" Beamwidth  Spillover  Taper Loss   Total"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const auto lines = replaced(c.line, c.typed);
    const SessionRun s = runSession(lines, folder_);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.err, "");
    // Everything before the changed answer is untouched.
    EXPECT_EQ(s.log.compare(0, reference().logAtWait[c.line].size(),
                            reference().logAtWait[c.line]),
              0);
    std::size_t from = 0;
    for (const std::string& expected : c.logHolds) {
      const std::size_t at = ("\n" + s.log).find("\n" + expected + "\n", from);
      EXPECT_NE(at, std::string::npos) << "log lacks:\n"
                                       << expected << "\nlog:\n"
                                       << s.log;
      if (at != std::string::npos) from = at;
    }
    if (c.file != nullptr) {
      EXPECT_EQ(readFile(folder_.path() / c.file), c.fileText);
    }
    if (c.line == kSweepRange) {
      EXPECT_TRUE(s.log.ends_with(" Beamwidth  Spillover  Taper Loss   Total\n"));
    }
    expectEveryWaitKeepsTheLog(lines, s);
  }
}

TEST_F(DialogTest, NegativeExtremesEndTheLoops) {
  const SessionRun& ref = reference();
  const std::string stop = "Stop - Program terminated.\n";
  {
    SCOPED_TRACE("focal length -1e38 ends the program");
    const SessionRun s = runSession({"report.log", "-1e38", "more"}, folder_);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.console, ref.consoleAtWait[kFocal] + stop);
    EXPECT_EQ(s.log, "");
    EXPECT_TRUE(fs::exists(folder_.path() / "report.log"));
  }
  {
    SCOPED_TRACE("subreflector diameter -1e38 asks for a focal length again");
    const SessionRun s =
        runSession({"report.log", "36", "120", "-1e38", "-1e-45"}, folder_);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.console, ref.consoleAtWait[kSubDia] +
                             " Displaced axis Gregorian single offset dimensions\n"
                             " Enter main reflector focal length (0 terminates) " +
                             stop);
    EXPECT_EQ(s.log, "");
  }
}

// A file whose writes fail (a full device) ends the run naming that file as
// soon as the failure shows: at the next wait for the log, when the export is
// closed for an export. The log keeps everything before.
TEST_F(DialogTest, WriteFailuresEndTheRunNamingTheFile) {
  struct Case {
    const char* label;
    std::vector<std::string> lines;
    std::size_t endsAt;  // the wait of the pass at which the run ends
    const char* err;
  };
  std::vector<std::string> bigExport = replaced(kTicraSubName, "/dev/full");
  bigExport[kTicraSubSweep] = "0 12 300";  // more than a file buffer holds
  const Case kCases[] = {
      {"report log", replaced(kLogName, "/dev/full"), kMachiningQ,
       "gregorian: cannot write the report log (/dev/full): No space left on device\n"},
      {"profile table", replaced(kTicraSubName, "/dev/full"), kTicraSubSweep,
       "gregorian: cannot write the export file (/dev/full): No space left on device\n"},
      {"profile table past a file buffer", bigExport, kTicraSubSweep,
       "gregorian: cannot write the export file (/dev/full): No space left on device\n"},
      {"spline object", replaced(kChampSubName, "/dev/full"), kChampSubSweep,
       "gregorian: cannot write the export file (/dev/full): No space left on device\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const SessionRun s = runSession(c.lines, folder_, kAll, "report.log");
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err, c.err);
    EXPECT_EQ(s.console, reference().consoleAtWait[c.endsAt]);
    if (c.lines[0] == "report.log") {
      EXPECT_EQ(s.log, reference().logAtWait[c.endsAt]);
    }
  }
}

// Standard input that never ends a line: the reader stops at its line limit
// instead of growing without bound. (The zeros do end, far past the limit, so
// that a reader without one fails here instead of running out of memory.)
class EndlessZeros : public std::streambuf {
 public:
  std::size_t handedOut = 0;

 protected:
  int_type underflow() override {
    if (handedOut > 64 * kMaxLineLength) return traits_type::eof();
    std::memset(chunk_, 0, sizeof chunk_);
    setg(chunk_, chunk_, chunk_ + sizeof chunk_);
    handedOut += sizeof chunk_;
    return 0;
  }

 private:
  char chunk_[4096];
};

TEST_F(DialogTest, EndlessLineEndsAtTheLineLimit) {
  struct Case {
    const char* label;
    std::string before;  // complete lines typed first
    const char* err;
  };
  const Case kCases[] = {
      {"at the log name", "",
       "gregorian: input line longer than 65536 characters while reading the report log "
       "name (standard input)\n"},
      {"at the focal length", "report.log\n",
       "gregorian: input line longer than 65536 characters while reading the focal "
       "length "
       "(standard input)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EndlessZeros zeros;
    std::istringstream typed(c.before);
    // The typed lines, then zeros for ever.
    class Chain : public std::streambuf {
     public:
      Chain(std::streambuf& a, std::streambuf& b) : a_(a), b_(b) {}

     protected:
      int_type underflow() override {
        int_type c = a_.sgetc();
        if (c == traits_type::eof()) c = b_.sgetc();
        return c;
      }
      int_type uflow() override {
        int_type c = a_.sbumpc();
        if (c == traits_type::eof()) c = b_.sbumpc();
        return c;
      }

     private:
      std::streambuf& a_;
      std::streambuf& b_;
    } chain(*typed.rdbuf(), zeros);
    std::istream in(&chain);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runDialog(in, out, err, folder_.path()), 2);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_LE(zeros.handedOut, kMaxLineLength + 2 * 4096);
  }
}

// ---------------------------------------------------------------------------
// The program itself, started as a user would start it.

struct Child {
  pid_t pid = -1;
  int input = -1;   // our end of its standard input, or -1
  int output = -1;  // our end of its standard output, or -1
};

// Starts the program in `folder` with the given standard input and output
// (a path, or a pipe when the name is empty) and standard error in a file.
Child start(const fs::path& folder, const std::string& inputPath,
            const std::string& outputPath, const fs::path& errPath) {
  int inPipe[2] = {-1, -1};
  int outPipe[2] = {-1, -1};
  if (inputPath.empty() && pipe(inPipe) != 0) std::abort();
  if (outputPath.empty() && pipe(outPipe) != 0) std::abort();
  const pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    const int in = inputPath.empty() ? inPipe[0] : open(inputPath.c_str(), O_RDONLY);
    const int out = outputPath.empty()
                        ? outPipe[1]
                        : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (inPipe[1] >= 0) close(inPipe[1]);
    if (outPipe[0] >= 0) close(outPipe[0]);
    execl(GREGORIAN_PROGRAM, GREGORIAN_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  Child child;
  child.pid = pid;
  if (inputPath.empty()) {
    close(inPipe[0]);
    child.input = inPipe[1];
  }
  if (outputPath.empty()) {
    close(outPipe[1]);
    child.output = outPipe[0];
  }
  return child;
}

// Resident memory of a running process, in bytes (0 once it has ended).
std::size_t residentBytes(pid_t pid) {
  std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Waits for the child to end. Returns false, after killing it, when it is
// still running after `limit` or has grown past 1 GB (a reader that keeps
// what it reads would otherwise take the machine's memory).
bool waitFor(pid_t pid, std::chrono::seconds limit, int& rawStatus) {
  constexpr std::size_t kMemoryLimit = std::size_t{1} << 30;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const pid_t done = waitpid(pid, &rawStatus, WNOHANG);
    if (done == pid) return true;
    if (std::chrono::steady_clock::now() > deadline ||
        residentBytes(pid) > kMemoryLimit) {
      kill(pid, SIGKILL);
      waitpid(pid, &rawStatus, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST_F(DialogTest, ProgramOnEndlessInputEndsQuickly) {
  const fs::path errPath = folder_.path() / "stderr.txt";
  const auto began = std::chrono::steady_clock::now();
  const Child child = start(folder_.path(), "/dev/zero", "/dev/null", errPath);
  int raw = 0;
  ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw))
      << "ran too long or grew past 1 GB";
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(
      readFile(errPath),
      "gregorian: input line longer than 65536 characters while reading the report log "
      "name (standard input)\n");
}

TEST_F(DialogTest, ProgramOnAFullConsoleEndsNamingIt) {
  const fs::path script = folder_.path() / "input.txt";
  std::ofstream(script) << "report.log\n36\n120\n12\n0.4\n";
  const fs::path errPath = folder_.path() / "stderr.txt";
  const Child child = start(folder_.path(), script.string(), "/dev/full", errPath);
  int raw = 0;
  ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw))
      << "ran too long or grew past 1 GB";
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(
      readFile(errPath),
      "gregorian: cannot write the console (standard output): No space left on device\n");
}

// Whether the process is blocked in read(0, ...): the system call in progress
// as the kernel shows it (number, then arguments; read is 0 on x86-64).
bool readingStandardInput(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  std::string fd;
  syscall >> number >> fd;
  return number == std::to_string(SYS_read) && fd == "0x0";
}

// Stopped by a signal while it waits at a prompt, the program leaves on disk
// every result it has produced: the log is what the same session had on disk
// at that prompt, with nothing missing.
TEST_F(DialogTest, SignalAtAPromptLeavesEveryResultOnDisk) {
  struct Case {
    const char* label;
    std::size_t waitsAt;  // the prompt of the pass at which the signal comes
    const char* prompt;   // how the console shows it
    const char* next;     // the first result of the whole pass produced after it
  };
  const Case kCases[] = {
      {"after the design", kMachiningQ, " Output subreflector machining dimensions? ",
       "\n Subreflector dimensions\n"},
      {"at the feed question", kFeedQ, " Aperture distribution with feed? ",
       " Feed Beamwidth:"},
      {"inside the sweep", kSweepRange, " Enter feed beamwidth  start, stop, step ",
       "\n Beamwidth level dB ="},
  };
  signal(SIGPIPE, SIG_IGN);  // a child that died early must fail the test, not end it
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    const fs::path errPath = folder.path() / "stderr.txt";
    fs::create_directory(folder.path() / "run");
    const Child child = start(folder.path() / "run", "", "", errPath);
    std::string typed;
    for (std::size_t k = 0; k < c.waitsAt; ++k) typed += kPass[k] + "\n";
    ASSERT_EQ(write(child.input, typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));

    // Read the console until the prompt shows and the program sits in a read
    // of its standard input: then it waits for the user.
    std::string console;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!console.ends_with(c.prompt) && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{child.output, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(child.output, chunk, sizeof chunk);
      if (got <= 0) break;
      console.append(chunk, static_cast<std::size_t>(got));
    }
    EXPECT_TRUE(console.ends_with(c.prompt)) << console;
    while (!readingStandardInput(child.pid) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(readingStandardInput(child.pid));
    kill(child.pid, SIGTERM);
    int raw = 0;
    ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw));
    close(child.input);
    close(child.output);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGTERM);

    EXPECT_EQ(console, reference().consoleAtWait[c.waitsAt]);
    const std::string log = readFile(folder.path() / "run" / "report.log");
    const std::size_t produced = reference().log.find(c.next);
    ASSERT_NE(produced, std::string::npos);
    EXPECT_EQ(log, reference().log.substr(0, produced));
  }
}

}  // namespace
}  // namespace gregorian
