/*
 * Checks the measured-pattern reader. parseMeasuredPattern turns text into a MeasuredPatternRead
 * that holds either a pattern (angles, levels set relative to the first row, phases and notes) or
 * an error that names the source and the line. readMeasuredPattern does the same for a file on
 * disk. The tests compare whole vectors and exact message texts, so any change to the wording of
 * an error or note must be matched here. One test also builds a MeasuredFeed from a parsed
 * pattern, to check that interpolation sees the unwrapped phase.
 */
#include "study/pattern_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace gregorian {
namespace pattern_file_test {

// MeasuredFeed::field takes and returns radians, while the tables and the expectations are written
// in degrees.
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

TEST(MeasuredPatternTest, ReadsSeparatorsCommentsAndNormalises) {
  // The rows use carriage-return line ends, a blank line, commas with or without blanks, a tab,
  // explicit signs, a comment after data and a line that is only a comment; all of it must give
  // exactly three rows.
  const char* text =
      "# horn, 12 GHz\r\n"
      "\n"
      "0, 3.0, 10   # peak\r\n"
      "  10\t2.0 ,20\n"
      "20 ,-7, +30\n"
      "   # trailing remark\n";
  // "horn.txt" is only the name kept as the source and quoted in messages; no file is opened.
  const MeasuredPatternRead read = parseMeasuredPattern(text, "horn.txt");
  ASSERT_EQ(read.error, "");
  const MeasuredPattern& p = *read.pattern;
  EXPECT_EQ(p.source, "horn.txt");
  EXPECT_EQ(p.angleDeg, (std::vector<double>{0.0, 10.0, 20.0}));
  // The levels come back 3 dB lower, so 3, 2 and -7 become 0, -1 and -10. The phases pass through
  // unchanged, and the explicit plus sign is accepted.
  EXPECT_EQ(p.levelDb, (std::vector<double>{0.0, -1.0, -10.0}));
  EXPECT_EQ(p.phaseDeg, (std::vector<double>{10.0, 20.0, 30.0}));
}

// A byte order mark at the start, as some editors write one, is no part of
// the first row (the study reader takes one too); elsewhere it is text.
TEST(MeasuredPatternTest, AByteOrderMarkAtTheStartIsSkipped) {
  // The unmarked text is the reference, and the marked reading must match it column for column.
  const MeasuredPatternRead plain = parseMeasuredPattern("0 0\n10 -3\n", "horn.txt");
  const MeasuredPatternRead marked = parseMeasuredPattern(
      "\xEF\xBB\xBF"
      "0 0\n10 -3\n",
      "horn.txt");
  ASSERT_EQ(marked.error, "");
  EXPECT_EQ(marked.pattern->angleDeg, plain.pattern->angleDeg);
  EXPECT_EQ(marked.pattern->levelDb, plain.pattern->levelDb);
  // A mark after the first line stays part of the token, so the second row's angle fails as a
  // number, and the message quotes those bytes as they stand.
  EXPECT_EQ(parseMeasuredPattern("0 0\n\xEF\xBB\xBF"
                                 "10 -3\n",
                                 "horn.txt")
                .error,
            "horn.txt line 2: '\xEF\xBB\xBF"
            "10' is not a finite number");
}

TEST(MeasuredPatternTest, RefusesMalformedTablesNamingTheLine) {
  struct Case {
    const char* label;
    const char* text;
    const char* message;
  };
  const Case kCases[] = {
      {"unreadable number", "0 0\n5 -1\n10 -3dB\n",
       "horn.txt line 3: '-3dB' is not a finite number"},
      {"not a finite number", "0 0\n5 nan\n",
       "horn.txt line 2: 'nan' is not a finite number"},
      {"does not start at 0", "# c\n1 0\n5 -1\n",
       "horn.txt line 2: the first angle is 1; the table starts at 0"},
      {"not ascending", "0 0\n5 -1\n5 -2\n",
       "horn.txt line 3: angle 5 does not follow 5 in ascending order"},
      {"descending", "0 0\n5 -1\n4 -2\n",
       "horn.txt line 3: angle 4 does not follow 5 in ascending order"},
      {"beyond 180", "0 0\n90 -10\n181 -30\n",
       "horn.txt line 3: angle 181 is beyond 180 degrees"},
      {"one row", "# only the peak\n0 0\n\n",
       "horn.txt line 3: only 1 row; a pattern needs at least 2"},
      {"empty file", "", "horn.txt line 1: no rows; a pattern needs at least 2"},
      {"one column", "0\n",
       "horn.txt line 1: 1 column; a row holds angle, level and optionally phase"},
      {"four columns", "0 0 0 0\n",
       "horn.txt line 1: 4 columns; a row holds angle, level and optionally phase"},
      {"phase dropped midway", "0 0 0\n5 -1\n",
       "horn.txt line 2: 2 columns where the first row has 3"},
      {"empty column", "0 0\n5,,-1\n",
       "horn.txt line 2: a column is empty between commas"},
      {"trailing comma", "0 0,\n", "horn.txt line 1: a column is empty between commas"},
      // Finite, but normalising against them leaves no finite level.
      {"level past any measurement", "0 0\n5 1e308\n",
       "horn.txt line 2: level 1e+308 dB is beyond 1000 dB either side of 0: no measured "
       "level"},
      {"level far below", "0 0\n5 -1e308\n",
       "horn.txt line 2: level -1e+308 dB is beyond 1000 dB either side of 0: no "
       "measured "
       "level"},
      {"phase past any measurement", "0 0 0\n5 -1 1e300\n",
       "horn.txt line 2: phase 1e+300 degrees is beyond 1e+06 either side of 0: no "
       "measured phase"},
  };
  // No case may return a pattern alongside its error.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const MeasuredPatternRead read = parseMeasuredPattern(c.text, "horn.txt");
    EXPECT_FALSE(read.pattern.has_value());
    EXPECT_EQ(read.error, c.message);
  }
}

// A phase column written modulo a turn (179 then -178) is unwrapped, not
// interpolated through 0 the long way round, and the reader says so.
TEST(MeasuredPatternTest, AWrappedPhaseIsUnwrappedAndSaidSo) {
  // Each phase is moved by whole turns to lie within 180 degrees of the unwrapped phase before it.
  // So -178 becomes 182 next to 179, -170 becomes 190, 175 is already within 15 of 190, and -60
  // becomes 300 next to 175. Only the first note's text is checked.
  const MeasuredPatternRead read = parseMeasuredPattern(
      "0 0 170\n10 -1 179\n20 -2 -178\n30 -3 -170\n40 -4 175\n50 -5 -60\n", "horn.txt");
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.pattern->phaseDeg,
            (std::vector<double>{170.0, 179.0, 182.0, 190.0, 175.0, 300.0}));
  ASSERT_EQ(read.pattern->notes.size(), 2u);
  EXPECT_EQ(read.pattern->notes[0],
            "horn.txt line 3: the phase jumps by more than 180 degrees from the row "
            "before: taken as wrapped, and unwrapped");
  // Between 10 and 20 degrees the phase passes 180, not 0.
  const MeasuredFeed feed(*read.pattern);
  // 15 degrees lies halfway between the rows at 179 and 182, so linear interpolation gives 180.5.
  // Had the phase run through 0 the long way round, the result would be nowhere near this.
  EXPECT_NEAR(feed.field(radians(15.0)).phase, radians(180.5), 1e-15);
  // A step from 179 to 181 is no wrap, so every value is kept as written.
  const MeasuredPatternRead smooth =
      parseMeasuredPattern("0 0 170\n10 -1 179\n20 -2 181\n", "horn.txt");
  EXPECT_EQ(smooth.pattern->phaseDeg, (std::vector<double>{170.0, 179.0, 181.0}));
}

// A table that stops before 180 degrees counts no power beyond its end: the
// reader says where it ends unless the level there is negligible.
TEST(MeasuredPatternTest, ATableEndingShortOf180IsSaidUnlessItsLevelIsNegligible) {
  struct Case {
    const char* text;
    const char* note;  // "" for none
  };
  // The first table ends at 90 degrees at -25 dB, which draws the note; the level is written with
  // two decimals. Ending exactly at -40 dB draws none, so -40 counts as negligible. A table that
  // reaches 180 draws none whatever its level there.
  const Case kCases[] = {
      {"0 0\n45 -6\n90 -25\n",
       "the measured pattern horn.txt ends at 90 degrees at -25.00 dB, above -40 dB: the "
       "spillover counts no power beyond it, and is too high by what the feed radiates "
       "there"},
      {"0 0\n45 -6\n90 -40\n", ""},
      {"0 0\n90 -6\n180 -3\n", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const MeasuredPatternRead read = parseMeasuredPattern(c.text, "horn.txt");
    ASSERT_EQ(read.error, "");
    // An empty note text in a case stands for "no note expected".
    EXPECT_EQ(read.pattern->notes, std::string(c.note).empty()
                                       ? std::vector<std::string>{}
                                       : std::vector<std::string>{c.note});
  }
}

TEST(MeasuredPatternTest, ReadsAFileAndNamesOneItCannotRead) {
  // mkdtemp replaces the trailing XXXXXX in the buffer it is given, which is why the string's own
  // storage is passed and then used as the folder name.
  std::string folder =
      (std::filesystem::temp_directory_path() / "gregorian-measured-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string path = folder + "/horn.txt";
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read.
  std::ofstream(path) << "0 0\n30 -3\n60 x\n";
  // For a file, the message carries the path in place of the source name.
  EXPECT_EQ(readMeasuredPattern(path).error,
            path + " line 3: 'x' is not a finite number");
  std::filesystem::remove_all(folder);
  // Once the folder is gone, the error names the path with no line, since no row was read.
  EXPECT_EQ(readMeasuredPattern(path).error, path + ": the file cannot be read");
}

}  // namespace pattern_file_test
}  // namespace gregorian
