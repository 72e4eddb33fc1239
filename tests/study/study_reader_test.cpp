/*
 * Checks readStudy, which turns the text of a TOML study file plus command-line overrides into
 * either a Study or a list of errors placed as file:line:column. Most tests go through readValid
 * or firstError from study_support. They write the file as s.toml, with kOneDesign as a valid base
 * that they edit by appending lines or cutting at known keys. Each case then compares the model's
 * values, kept texts and places, or the exact first error. Other tests bound the reader's time and
 * nesting depth on large inputs, and check that arbitrary bytes end in errors and never in a
 * crash.
 */
#include "study/study_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "study/study_support.h"

namespace gregorian {
namespace study_reader_test {

// Every key of the layout once, with the values the model must hold.
TEST(StudyReaderTest, ReadsEveryKeyOfTheLayout) {
  // Each key of the layout appears once, so a key the reader drops or misplaces fails a single
  // expectation below.
  const Study study = readValid(R"(log = "ring_focus.log"
unit = "mm"
detail = true
surface_rms = 0.1
blockage_diameter = 200

[[design]]
focal_length = 540
diameter = 1800
subreflector_diameter = 180
feed_angle = 120
machining = [0, 180, 20]
subreflector_table  = { file = "sub.tab",    range = [0, 180, 19] }
subreflector_spline = { file = "sub.champ",  range = [0, 180, 19] }
main_table          = { file = "main.tab",   range = [180, 1800, 28] }
main_spline         = { file = "main.champ", range = [180, 1800, 28] }

  [[design.feed]]
  model = "beamwidth"
  beamwidth = 110
  level = 12
  phase_centre_offset = -1.5
    [[design.feed.pattern]]
    kind = "uspace"
    range = [0, 3, 0.1]
    [[design.feed.pattern]]
    kind = "angular"
    frequency = 12
    range = [0, 3, 0.1]
    normalised = true

  [[design.feed]]
  model = "gaussian"
  taper = 12
  taper_angle = 60

  [[design.feed]]
  model = "cosq"
  q = 1.5

  [[design.feed]]
  model = "measured"
  file = "horn.pat"

  [[design.sweep]]
  over = "level"
  fixed = 110
  range = [80, 160, 10]
)");
  EXPECT_EQ(study.log.value, "ring_focus.log");
  ASSERT_NE(study.unit, nullptr);
  EXPECT_EQ(study.unit->code, 3);
  EXPECT_TRUE(study.detail);
  EXPECT_EQ(study.surfaceRms->value, 0.1f);
  EXPECT_EQ(study.blockageDiameter->value, 200.0f);
  EXPECT_FALSE(study.optimise.has_value());
  EXPECT_TRUE(study.axes.empty());
  ASSERT_EQ(study.designs.size(), 1u);
  const StudyDesign& design = study.designs[0];
  EXPECT_EQ(design.focalLength.value, 540.0f);
  EXPECT_EQ(design.diameter.value, 1800.0f);
  EXPECT_EQ(design.subDiameter.value, 180.0f);
  EXPECT_EQ(design.feedAngle->value, 120.0f);
  EXPECT_FALSE(design.fOverD.has_value());
  // The machining step is compared by the text kept, which is what gets written out again.
  EXPECT_EQ(design.machining->step.text, "20");
  EXPECT_EQ(design.subTable->file.value, "sub.tab");
  EXPECT_EQ(design.subSpline->range.count.value, 19);
  EXPECT_EQ(design.mainTable->range.start.value, 180.0f);
  EXPECT_EQ(design.mainSpline->file.value, "main.champ");
  ASSERT_EQ(design.feeds.size(), 4u);
  const StudyFeed& beamwidth = design.feeds[0];
  EXPECT_EQ(beamwidth.model, FeedLawKind::Beamwidth);
  EXPECT_EQ(beamwidth.beamwidth->value, 110.0f);
  EXPECT_EQ(beamwidth.level->value, 12.0f);
  EXPECT_EQ(beamwidth.phaseCentreOffset->value, -1.5f);
  ASSERT_EQ(beamwidth.patterns.size(), 2u);
  EXPECT_EQ(beamwidth.patterns[0].kind, PatternKind::USpace);
  EXPECT_EQ(beamwidth.patterns[0].range.step.value, 0.1f);
  EXPECT_EQ(beamwidth.patterns[1].kind, PatternKind::Angular);
  EXPECT_EQ(beamwidth.patterns[1].frequency.value, 12.0f);
  EXPECT_TRUE(beamwidth.patterns[1].normalised);
  EXPECT_EQ(design.feeds[1].model, FeedLawKind::Gaussian);
  EXPECT_EQ(design.feeds[1].taperAngle->value, 60.0f);
  EXPECT_FALSE(design.feeds[1].beamwidth.has_value());
  EXPECT_EQ(design.feeds[2].q->value, 1.5f);
  EXPECT_EQ(design.feeds[3].file->value, "horn.pat");
  // The sweep's fixed value and range are kept apart from the feed's own level.
  EXPECT_EQ(design.sweep->over, SweepChoice::Level);
  EXPECT_EQ(design.sweep->fixed.value, 110.0f);
  EXPECT_EQ(design.sweep->range.stop.value, 160.0f);
  // Places are the value's line and column in the file.
  EXPECT_EQ(design.focalLength.place, (Place{0, 8, 16}));
  EXPECT_EQ(design.mainSpline->range.count.place, (Place{0, 16, 66}));
}

TEST(StudyReaderTest, DefaultLogIsTheStudyFileNameWithLog) {
  // Only the last extension is replaced, and the folder is kept, so "ring.v2.toml" becomes
  // "ring.v2.log".
  const StudyReading reading = readStudy(kOneDesign, "runs/ring.v2.toml", {});
  ASSERT_TRUE(reading.study.has_value());
  EXPECT_EQ(reading.study->log.value, "runs/ring.v2.log");
}

// The float of a number is the dialog's reading of its text, never the
// parser's double rounded again; the text kept is one the dialog reads.
TEST(StudyReaderTest, NumbersAreReadAsTheDialogReadsThem) {
  struct Case {
    const char* label;
    const char* written;
    float value;
    const char* text;
  };
  // Through double, this decimal (1e-31 above the midpoint between 1 and the
  // next float) would round to the midpoint and then to even, 1.
  const float kOnePlusUlp = std::nextafter(1.0f, 2.0f);
  // Hexadecimal and octal values are kept as decimal text, underscores are dropped and a plus sign
  // is kept, so every text kept is one the dialog reads back as the same float.
  const Case kCases[] = {
      {"integer", "540", 540.0f, "540"},
      {"plus sign kept", "+0.43301", 0.43301f, "+0.43301"},
      {"exponent", "1.5e3", 1500.0f, "1.5e3"},
      {"underscores dropped", "1_800.5", 1800.5f, "1800.5"},
      {"hexadecimal as decimal", "0x10", 16.0f, "16"},
      {"octal as decimal", "0o17", 15.0f, "15"},
      {"no double rounding", "1.0000000596046447753906250000001", kOnePlusUlp,
       "1.0000000596046447753906250000001"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // Each number goes in as surface_rms ahead of the base design, so only the written value
    // varies between cases.
    const Study study = readValid("surface_rms = " + std::string(c.written) + "\n" +
                                  std::string(kOneDesign));
    ASSERT_TRUE(study.surfaceRms.has_value());
    EXPECT_EQ(study.surfaceRms->value, c.value);
    EXPECT_EQ(study.surfaceRms->text, c.text);
  }
}

TEST(StudyReaderTest, RefusesBadInputWithItsPlace) {
  const std::string one(kOneDesign);
  struct Case {
    const char* label;
    std::string text;
    const char* expected;
  };
  const Case kCases[] = {
      {"unknown key at the top", "colour = 3\n" + one,
       "s.toml:1:1: unknown key \"colour\" at the top of the study"},
      {"unknown key in a design", one + "focal = 1\n",
       "s.toml:7:1: unknown key \"focal\" in a design"},
      {"unknown key in an export",
       one + "main_table = { file = \"m\", range = [1, 2, 3], x = 1 }\n",
       "s.toml:7:47: unknown key \"x\" in an export"},
      {"wrong type", one + "machining = \"all\"\n",
       "s.toml:7:13: \"machining\" must be [start, stop, step]"},
      {"text for a number", "surface_rms = \"0.1\"\n" + one,
       "s.toml:1:15: \"surface_rms\" must be a number"},
      {"number for a flag", "detail = 1\n" + one,
       "s.toml:1:10: \"detail\" must be true or false"},
      {"missing unit", one.substr(one.find('\n') + 1),
       "s.toml:1:1: missing \"unit\" (\"in\", \"ft\", \"mm\" or \"m\")"},
      {"unknown unit", "unit = \"cm\"\n" + one.substr(one.find('\n') + 1),
       "s.toml:1:8: \"unit\" must be \"in\", \"ft\", \"mm\" or \"m\""},
      {"no design", "unit = \"mm\"\n", "s.toml:1:1: no [[design]]"},
      {"missing design value",
       "unit = \"mm\"\n[[design]]\nfocal_length = 540\nsubreflector_diameter = 180\n"
       "feed_angle = 120\n",
       "s.toml:2:1: missing \"diameter\" in a design"},
      {"f/D and feed angle", one + "f_over_d = 0.4\n",
       "s.toml:7:1: \"feed_angle\" and \"f_over_d\" both given: give one"},
      {"neither f/D nor feed angle", one.substr(0, one.rfind("feed_angle")),
       "s.toml:2:1: missing \"feed_angle\" or \"f_over_d\" in a design"},
      {"f/D of 0: the dialog would keep the last angle",
       one.substr(0, one.rfind("feed_angle")) + "f_over_d = 0\n",
       "s.toml:6:12: \"f_over_d\" must be greater than 0"},
      {"focal length of 0: the dialog would end",
       "unit = \"mm\"\n[[design]]\nfocal_length = 0.0\ndiameter = 1\n"
       "subreflector_diameter = 1\nf_over_d = 1\n",
       "s.toml:3:16: \"focal_length\" must be greater than 0"},
      {"infinity", "surface_rms = inf\n" + one,
       "s.toml:1:15: \"surface_rms\" must be a finite number"},
      {"beyond single precision", "surface_rms = 1e39\n" + one,
       "s.toml:1:15: \"surface_rms\" lies beyond the single-precision range"},
      {"rounds to 0 in single precision", one + "machining = [0, 180, 1e-46]\n",
       "s.toml:7:22: \"machining\" is 1e-46, which rounds to 0 in single precision"},
      {"a listed value that rounds to 0",
       one.substr(0, one.rfind("feed_angle")) + "feed_angle = [100, -1_0e-50]\n",
       "s.toml:6:20: \"feed_angle\" is -10e-50, which rounds to 0 in single precision"},
      {"an unknown key is typed text", "\"\\u001b]0;title\\u0007\\u001b[2J\" = 1\n" + one,
       "s.toml:1:1: unknown key \"\\x1b]0;title\\x07\\x1b[2J\" at the top of the "
       "study"},
      {"a design list that is empty", "design = []\n" + one.substr(0, one.find('\n') + 1),
       "s.toml:1:10: no [[design]]"},
      {"zero step", one + "machining = [0, 180, 0]\n", "s.toml:7:13: a step of 0"},
      {"step away from stop", one + "machining = [0, 180, -20]\n",
       "s.toml:7:13: the step leads away from the stop value"},
      {"step too small for the float range", one + "machining = [0, 1e30, 1e-30]\n",
       "s.toml:7:13: more than 1000000 rows"},
      {"range of two numbers", one + "machining = [0, 180]\n",
       "s.toml:7:13: \"machining\" must be [start, stop, step]"},
      {"export count not whole",
       one + "main_table = { file = \"m.tab\", range = [180, 1800, 28.0] }\n",
       "s.toml:7:52: the count must be a whole number"},
      {"export count of 0",
       one + "main_table = { file = \"m.tab\", range = [180, 1800, 0] }\n",
       "s.toml:7:40: a count below 1"},
      {"export count past a million",
       one + "main_table = { file = \"m.tab\", range = [180, 1800, 1000001] }\n",
       "s.toml:7:40: more than 1000000 rows"},
      {"spline past its node limit",
       one + "main_spline = { file = \"m.champ\", range = [180, 1800, 1000] }\n",
       "s.toml:7:43: a spline object holds at most 999 nodes"},
      {"export without file", one + "main_table = { range = [180, 1800, 28] }\n",
       "s.toml:7:14: \"main_table\" lacks \"file\""},
      {"blank file name", one + "main_table = { file = \"  \", range = [1, 2, 3] }\n",
       "s.toml:7:23: a file name cannot be blank"},
      {"file name with a tab", "log = \"a\\tb\"\n" + one,
       "s.toml:1:7: a file name cannot hold control characters"},
      {"file name ending in a blank", "log = \"a.log \"\n" + one,
       "s.toml:1:7: a file name cannot end in a blank"},
      {"feed as one table", one + "[design.feed]\nmodel = \"cosq\"\nq = 1\n",
       "s.toml:7:1: \"feed\" must be a list of tables: [[design.feed]]"},
      {"feed without model", one + "[[design.feed]]\nlevel = 10\n",
       "s.toml:7:1: missing \"model\" in a feed"},
      {"unknown model", one + "[[design.feed]]\nmodel = \"horn\"\n",
       "s.toml:8:9: \"model\" must be \"beamwidth\", \"gaussian\", \"cosq\" or "
       "\"measured\""},
      {"model parameter missing",
       one + "[[design.feed]]\nmodel = \"gaussian\"\ntaper = 12\n",
       "s.toml:7:1: the \"gaussian\" model needs \"taper_angle\""},
      {"measured model without file", one + "[[design.feed]]\nmodel = \"measured\"\n",
       "s.toml:7:1: the \"measured\" model needs \"file\""},
      {"parameter of another model",
       one +
           "[[design.feed]]\nmodel = \"beamwidth\"\nbeamwidth = 110\nlevel = 12\nq = 2\n",
       "s.toml:11:1: \"q\" belongs to the \"cosq\" model, not to \"beamwidth\""},
      {"file of a computed model",
       one + "[[design.feed]]\nmodel = \"cosq\"\nq = 2\nfile = \"a\"\n",
       "s.toml:10:1: \"file\" belongs to the \"measured\" model, not to \"cosq\""},
      {"pattern without kind",
       one + "[[design.feed]]\nmodel = \"cosq\"\nq = 2\n"
             "[[design.feed.pattern]]\nrange = [0, 3, 0.1]\n",
       "s.toml:10:1: missing \"kind\" in a pattern"},
      {"U-space pattern with a frequency",
       one + "[[design.feed]]\nmodel = \"cosq\"\nq = 2\n[[design.feed.pattern]]\n"
             "kind = \"uspace\"\nrange = [0, 3, 0.1]\nfrequency = 12\n",
       "s.toml:13:1: \"frequency\" belongs to angular patterns"},
      {"angular pattern without frequency",
       one + "[[design.feed]]\nmodel = \"cosq\"\nq = 2\n[[design.feed.pattern]]\n"
             "kind = \"angular\"\nrange = [0, 3, 0.1]\n",
       "s.toml:10:1: missing \"frequency\" in an angular pattern"},
      {"pattern table too long",
       one + "[[design.feed]]\nmodel = \"cosq\"\nq = 2\n[[design.feed.pattern]]\n"
             "kind = \"uspace\"\nrange = [0, 1e6, 1]\n",
       "s.toml:12:9: more than 1000000 rows"},
      {"two sweeps",
       one + "[[design.sweep]]\nover = \"level\"\nfixed = 80\nrange = [6, 20, 2]\n"
             "[[design.sweep]]\nover = \"level\"\nfixed = 90\nrange = [6, 20, 2]\n",
       "s.toml:11:1: a design holds one sweep at most"},
      {"sweep over something else",
       one + "[[design.sweep]]\nover = \"taper\"\nfixed = 80\nrange = [6, 20, 2]\n",
       "s.toml:8:8: \"over\" must be \"beamwidth\" or \"level\""},
      {"empty list", "surface_rms = []\n" + one,
       "s.toml:1:15: \"surface_rms\" is an empty list"},
      {"list with text", "surface_rms = [0.1, \"x\"]\n" + one,
       "s.toml:1:21: \"surface_rms\" must be a number or a list of numbers"},
      {"listed value against its rule", "surface_rms = [0.1, -0.1]\n" + one,
       "s.toml:1:21: \"surface_rms\" cannot be negative"},
      {"series without step", "surface_rms = { from = 0, to = 1 }\n" + one,
       "s.toml:1:15: \"surface_rms\" lacks \"step\""},
      {"series with a zero step", "surface_rms = { from = 0, to = 1, step = 0 }\n" + one,
       "s.toml:1:15: a step of 0"},
      {"series reaching below 0",
       "surface_rms = { from = 1, to = -1, step = -0.5 }\n" + one,
       "s.toml:1:15: \"surface_rms\" cannot be negative"},
      {"table of neither kind", "surface_rms = { value = 1 }\n" + one,
       "s.toml:1:15: \"surface_rms\" must be a number, a list of numbers or { from, to, "
       "step }"},
      {"too many combinations: the key that passes the limit",
       "unit = \"mm\"\n[[design]]\n"
       "focal_length = { from = 1, to = 101, step = 1 }\n"
       "diameter = { from = 1, to = 101, step = 1 }\n"
       "subreflector_diameter = { from = 1, to = 101, step = 1 }\n"
       "f_over_d = 0.4\n",
       "s.toml:5:25: more than 1000000 combinations"},
  };
  // firstError gives the first error line, or "" when the text reads.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(firstError(c.text), c.expected);
  }
}

TEST(StudyReaderTest, SyntaxErrorsNameTheirPlace) {
  // Only the prefix is compared, since the rest of a syntax error is the TOML library's wording.
  const std::string error = firstError(std::string(kOneDesign) + "machining = [0, 180\n");
  EXPECT_EQ(error.rfind("s.toml:7:21: Error while parsing array", 0), 0u) << error;
}

// The TOML library quotes the character it stopped at as it stands: a
// control character reaches the refusal escaped, as in every message.
TEST(StudyReaderTest, ControlCharactersInTheLibrarysMessagesAreEscaped) {
  // The control character reaches the message as \x02. An override argument is named by its
  // position from 1 and quoted with its text escaped the same way.
  EXPECT_EQ(firstError("unit = \"mm\"\ndetail = t\x02rue\n"),
            "s.toml:2:11: Error while parsing boolean: expected 'true', saw 't\\x02'");
  EXPECT_EQ(firstError(kOneDesign, {"detail=t\x1b[31mrue"}),
            "argument 1 (detail=t\\x1b[31mrue): the value is not TOML: Error while "
            "parsing boolean: expected 'true', saw 't\\x1b'");
}

// Table headers without a key break a precondition of the TOML library's own
// parser, which it checks with an assertion: each is refused as any other
// file that is not TOML, and the program goes on.
TEST(StudyReaderTest, TableHeadersWithoutAKeyAreRefused) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each refusal is placed at the character where a key was expected, after the opening bracket or
  // brackets and any blanks.
  const Case kCases[] = {
      {"[}\n", "s.toml:1:2: expected a key in the table header"},
      {"unit = \"mm\"\n  [[ }\n", "s.toml:2:6: expected a key in the table header"},
      {"[[[1]]]\n", "s.toml:1:3: expected a key in the table header"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(firstError(c.text), c.expected);
  }
}

// Characters the TOML library's tables of whitespace miss (U+00A1 to U+0499,
// U+2EDF to U+32D7 but U+3000, U+FCC7 to U+FEFE) are read as what they are
// wherever the parser asks whether a character is whitespace; under the
// sanitizers a case that falls into the library's unreachable branch fails.
TEST(StudyReaderTest, CharactersTheTomlTablesMissAreNoWhitespace) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each character must come back quoted as the one the parser stopped at, never skipped as
  // whitespace.
  const Case kCases[] = {
      {"\u00e9 = 1\n",
       "s.toml:1:1: Error while parsing root table: expected keys, tables, whitespace or "
       "comments, saw '\u00e9'"},
      {"x = 1\u02bf\n",
       "s.toml:1:6: Error while parsing decimal integer: expected digit, saw '\u02bf'"},
      {"x = 1\u3001\n",
       "s.toml:1:6: Error while parsing decimal integer: expected digit, saw '\u3001'"},
      {"x = 1\ufe30\n",
       "s.toml:1:6: Error while parsing decimal integer: expected digit, saw '\ufe30'"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(firstError(c.text), c.expected);
  }
  // In a text and a comment they are only text.
  const Study study =
      readValid(std::string(kOneDesign) + "# r\u00e9sum\u00e9 \u3001\ufe30\n");
  EXPECT_EQ(study.designs.size(), 1u);
}

// Reading takes time in proportion to the file: each number's text is
// found from its line, not by reading from the file's start (which took
// minutes for these 100,000 values), on one line or on lines of their own.
TEST(StudyReaderTest, ReadingTakesTimeInProportionToTheFile) {
  // The same 100,000 values are laid out as one long line and as a line each. The comment of
  // multibyte characters that follows puts characters of more than one byte into the file.
  for (const char* separator : {", ", ",\n"}) {
    SCOPED_TRACE(separator[1] == '\n' ? "a line each" : "one line");
    std::string list = "[";
    for (int i = 0; i < 100000; ++i) {
      list += (i == 0 ? "" : separator) + std::to_string(100 + i % 50) + ".5";
    }
    list += "]";
    const std::string one(kOneDesign);
    const std::string text = one.substr(0, one.rfind("feed_angle")) +
                             "feed_angle = " + list + "\n# r\u00e9sum\u00e9\n";
    const auto began = std::chrono::steady_clock::now();
    const Study study = readValid(text);
    // Ten seconds leaves wide room for a reader that runs in linear time.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    ASSERT_EQ(study.axes.size(), 1u);
    ASSERT_EQ(study.axes[0].reals.size(), 100000u);
    // The last value comes from i = 99999: 99999 % 50 = 49, so its text is "149.5".
    EXPECT_EQ(study.axes[0].reals[99999].text, "149.5");
  }
}

// A key of more parts than values may nest in one another (dotted, a table
// header, an array-of-tables header, in the file or in an argument) is
// refused at its place before the TOML library, which builds it by
// recursion, reads it: 200,000 parts would overflow the stack.
TEST(StudyReaderTest, KeysNestNoDeeperThanValues) {
  // dotted(n) builds "a.a...a", a key of n parts.
  const auto dotted = [](std::size_t parts) {
    std::string key = "a";
    for (std::size_t i = 1; i < parts; ++i) key += ".a";
    return key;
  };
  const std::string deep = dotted(200000);
  const std::string said =
      ": a dotted key or table header of more than 256 parts: keys nest no deeper than "
      "values";
  struct Case {
    const char* label;
    std::string text;
    std::vector<std::string> overrides;
    std::string expected;
  };
  // Each place is where the key begins: after a two-blank indent at column 3, after "[" at column
  // 2, and after "[[ " at column 4. An argument's text is shown shortened and ending in "...".
  const Case kCases[] = {
      {"a dotted key", "unit = \"mm\"\n  " + deep + " = 1\n", {}, "s.toml:2:3" + said},
      {"a table header", "unit = \"mm\"\n[" + deep + "]\n", {}, "s.toml:2:2" + said},
      {"an array-of-tables header",
       "unit = \"mm\"\n[[ " + deep + "]]\n",
       {},
       "s.toml:2:4" + said},
      {"quoted parts, blanks around dots",
       "x = \"\u00e9\" # \u00e9\n\"a\" . 'b'." + dotted(300) + " = 1\n",
       {},
       "s.toml:2:1" + said},
      {"an inline table in an argument",
       std::string(kOneDesign),
       {"x={" + dotted(300) + "=1}"},
       "argument 1 (x={a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a...)" +
           said},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(firstError(c.text, c.overrides), c.expected);
  }
  // As many parts as values may nest, and dots in texts and comments, are
  // for the library to read.
  EXPECT_EQ(firstError("unit = \"mm\"\n" + dotted(256) + " = 1\n"),
            "s.toml:1:1: no [[design]]");
  const std::string dots(100000, '.');
  EXPECT_EQ(firstError(std::string(kOneDesign) + "# " + dots + "\nx = \"" + dots +
                       "\"\ny = '''\n" + dots + "'''\n"),
            "s.toml:8:1: unknown key \"x\" in a design");
}

// The machining table keeps one row more than 1.3 of a step past its last
// whole step, the other tables 1.4: the same range fits one and not the
// other.
TEST(StudyReaderTest, RowLimitFollowsEachTablesSlack) {
  const std::string one(kOneDesign);
  // With a step of 1, the stop 999999.65 lies 0.65 of a step past the last whole step. The
  // machining table still fits in a million rows, but the sweep's table refuses the same range,
  // and a stop of 1000000 is refused for machining too.
  EXPECT_EQ(firstError(one + "machining = [0, 999999.65, 1]\n"), "");
  EXPECT_EQ(firstError(one + "machining = [0, 1000000, 1]\n"),
            "s.toml:7:13: more than 1000000 rows");
  EXPECT_EQ(firstError(one + "[[design.sweep]]\nover = \"level\"\nfixed = 80\n"
                             "range = [0, 999999.65, 1]\n"),
            "s.toml:10:9: more than 1000000 rows");
}

TEST(StudyReaderTest, FreeValues) {
  // top starts a study that has a goal, and rest completes a design; the cases fill in the keys
  // between them.
  const std::string top = "optimise = \"gain\"\nunit = \"mm\"\n[[design]]\n";
  const std::string rest = "subreflector_diameter = 180\nfeed_angle = 120\n";
  const Study study = readValid(top + "focal_length = { min = 400, max = 600 }\n" +
                                "diameter = 1800\n" + rest +
                                "[[design.feed]]\nmodel = \"beamwidth\"\nlevel = 12\n"
                                "beamwidth = { min = 80, max = 160 }\n");
  EXPECT_EQ(study.optimise->goal, Goal::Gain);
  ASSERT_EQ(study.freeValues.size(), 2u);
  EXPECT_EQ(study.freeValues[0].path, "design.1.focal_length");
  EXPECT_EQ(study.freeValues[0].max.value, 600.0f);
  EXPECT_EQ(study.freeValues[1].path, "design.1.feed.1.beamwidth");
  // Paths count designs and feeds from 1, and a FieldRef counts them from 0, so design.1.feed.1
  // becomes 0, 0.
  EXPECT_EQ(study.freeValues[1].field, (FieldRef{Field::Beamwidth, 0, 0, -1}));

  struct Case {
    const char* label;
    std::string text;
    const char* expected;
  };
  const std::string free = "focal_length = { min = 400, max = 600 }\n";
  // Errors about a free value point at its opening brace: "focal_length = " is 15 characters, so
  // column 16. A free value next to a list is named at the free value, not at the list. "optimise"
  // without free values points at its own value, at column 12. The third free value in a design is
  // the one named.
  const Case kCases[] = {
      {"min not below max",
       top + "focal_length = { min = 600, max = 600 }\n" + "diameter = 1800\n" + rest,
       "s.toml:4:16: min must be below max"},
      {"min against the key's rule",
       top + "focal_length = { min = 0, max = 600 }\n" + "diameter = 1800\n" + rest,
       "s.toml:4:16: \"focal_length\" must be greater than 0"},
      {"a key that cannot be free",
       top + free + "diameter = 1800\n" + rest +
           "[[design.feed]]\nmodel = \"gaussian\"\ntaper = 12\n"
           "taper_angle = { min = 40, max = 60 }\n",
       "s.toml:11:15: \"taper_angle\" cannot be left free"},
      {"without optimise",
       "unit = \"mm\"\n[[design]]\n" + free + "diameter = 1800\n" + rest,
       "s.toml:3:16: a free value { min, max } needs \"optimise\" in the study"},
      {"optimise without free values",
       top + "focal_length = 540\ndiameter = 1800\n" + rest,
       "s.toml:1:12: \"optimise\" needs one or two free values { min, max }"},
      {"with a trade-study list", top + free + "diameter = [1700, 1800]\n" + rest,
       "s.toml:4:16: free values and trade-study lists cannot be combined"},
      {"three in a design",
       top + free + "diameter = { min = 1, max = 2 }\n" +
           "subreflector_diameter = { min = 1, max = 2 }\nfeed_angle = 120\n",
       "s.toml:6:25: more than two free values in a design"},
      {"unknown goal", "optimise = \"speed\"\n" + std::string(kOneDesign),
       "s.toml:1:12: \"optimise\" must be \"aperture_efficiency\" or \"gain\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(firstError(c.text), c.expected);
  }
}

// The reader is a pure function of its input: no combination of bytes makes
// it fail other than by a list of errors.
TEST(StudyReaderTest, SurvivesTruncatedAndMangledFiles) {
  // A design with a machining range, an export and a feed with a list gives every kind of value a
  // chance to be cut or mangled partway.
  const std::string full = std::string(kOneDesign) +
                           "machining = [0, 180, 20]\n"
                           "main_table = { file = \"m.tab\", range = [180, 1800, 28] }\n"
                           "[[design.feed]]\nmodel = \"beamwidth\"\nbeamwidth = 110\n"
                           "level = [10, 12]\n";
  // Every prefix, from empty to the whole text, is read. Each byte in turn is also replaced by
  // 0xC3, a byte that starts a two-byte UTF-8 sequence; here it is followed by an ASCII character
  // or by nothing, so the text is no longer valid UTF-8.
  for (std::size_t cut = 0; cut <= full.size(); ++cut) {
    const StudyReading reading = readStudy(full.substr(0, cut), "s.toml", {});
    // Exactly one of the two holds: a study with no errors, or errors with no study.
    EXPECT_NE(reading.study.has_value(), !reading.errors.empty());
    std::string mangled = full;
    if (cut < mangled.size()) mangled[cut] = '\xC3';
    const StudyReading bad = readStudy(mangled, "s.toml", {});
    EXPECT_NE(bad.study.has_value(), !bad.errors.empty());
  }
}

}  // namespace study_reader_test
}  // namespace gregorian
