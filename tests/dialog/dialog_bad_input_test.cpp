// Input the dialog cannot read: the end of input at every prompt, unreadable
// answers of every kind, and a line that never ends. Each ends the run with
// one line on standard error and the log as it stood.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "dialog/keyboard.h"
#include "support/reference_pass.h"

namespace gregorian {
namespace dialog_bad_input_test {

// Runs the reference answers kPass and checks the log against the reference run at each of its
// waits, with the input ending there.
TEST_F(DialogTest, EndOfInputAtEveryPromptKeepsTheLog) {
  expectEveryWaitKeepsTheLog(kPass, reference());
}

// Input that cannot be read as asked for, at every kind of prompt.
TEST_F(DialogTest, UnreadableInputEndsTheRunKeepingTheLog) {
  // line is the index of the one answer that gets replaced, typed is the text put in its place,
  // and err is the expected message without the "gregorian: " prefix and the newline, which the
  // loop adds.
  struct Case {
    const char* label;
    std::size_t line;
    std::string typed;
    std::string err;
  };
  // 100000 characters is past the 65536-character limit named in the messages, so the reader must
  // give up on the line instead of reading it as an answer.
  const std::string longLine(100000, 'y');
  // Messages about typed answers end with this suffix; the two cases where a file cannot be
  // created carry the file system's reason instead.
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
  // Each case is a whole session from the first prompt, so every case starts from the same log and
  // console.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // The rest of the pass follows: nothing after the bad line is read.
    const SessionRun s =
        runSession(replaced(c.line, c.typed), folder_, kAll, "report.log");
    // The run must end at the replaced prompt with this single line on standard error and the log
    // as it stood there.
    expectEndedAt(s, c.line, "gregorian: " + c.err + "\n");
  }
}

// Standard input that never ends a line: the reader stops at its line limit
// instead of growing without bound. (The zeros do end, far past the limit, so
// that a reader without one fails here instead of running out of memory.)
class EndlessZeros : public std::streambuf {
 public:
  // Public so that the test can read, after the run, how many bytes the reader pulled from this
  // buffer.
  std::size_t handedOut = 0;

 protected:
  // Every call hands out one fresh chunk of zeros and returns its first byte. End of input comes
  // only after more than 64 times the limit: with a limit of 65536, handedOut is 4194304 after
  // 1024 chunks, which is not greater, so a 1025th chunk goes out before eof.
  int_type underflow() override {
    if (handedOut > 64 * kMaxLineLength) return traits_type::eof();
    std::memset(chunk_, 0, sizeof chunk_);
    // The whole chunk becomes the get area, so the next 4096 reads are served without calling
    // underflow again.
    setg(chunk_, chunk_, chunk_ + sizeof chunk_);
    handedOut += sizeof chunk_;
    return 0;
  }

 private:
  char chunk_[4096];
};

TEST_F(DialogTest, EndlessLineEndsAtTheLineLimit) {
  // before holds complete, newline-ended lines that are read ahead of the zeros, and err is the
  // whole expected standard error.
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
    // Fresh buffers for each case, because handedOut accumulates and the typed stream is used up
    // by the run.
    EndlessZeros zeros;
    std::istringstream typed(c.before);
    // The typed lines, then zeros for ever.
    class Chain : public std::streambuf {
     public:
      // Only references are kept, so both buffers must outlive the chain, as they do within one
      // loop iteration.
      Chain(std::streambuf& a, std::streambuf& b) : a_(a), b_(b) {}

     protected:
      // Peeks without consuming: the typed buffer's next byte, or the zeros' once the typed buffer
      // is at its end.
      int_type underflow() override {
        int_type c = a_.sgetc();
        if (c == traits_type::eof()) c = b_.sgetc();
        return c;
      }
      // Consumes from the same source that underflow peeks at. Chain has no get area of its own,
      // so the base class calls these two for every byte, and both must agree.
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
    // Status 2 is the run ending on a fatal input error.
    EXPECT_EQ(runDialog(in, out, err, folder_.path()), 2);
    EXPECT_EQ(err.str(), c.err);
    // The reader may take at most the limit plus two 4096-byte chunks of zeros. The counter grows
    // a whole chunk at a time, so the bound needs that slack, yet it still catches any reader that
    // kept going toward the 64-times cutoff.
    EXPECT_LE(zeros.handedOut, kMaxLineLength + 2 * 4096);
  }
}

}  // namespace dialog_bad_input_test
}  // namespace gregorian
