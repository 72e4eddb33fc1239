/*
 * Checks the exports against designs worked by hand: the displaced-axis tables for main reflector
 * and subreflector, and the CHAMP spline object, whose focal-point block and reflector block come
 * from separate calls into a Destination over a string stream. smallDesign and referenceDesign are
 * built once and shared by all tests. champFile always writes the focal-point block first, so
 * every CHAMP text starts with z_focal_point. parseChamp reads a CHAMP text back into names,
 * heights, radii and references, so tests can compare its numbers with the table and the profile
 * instead of whole files. Node counts, sample order, count fields and unit labels are checked case
 * by case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "export/champ_export.h"
#include "export/surface.h"
#include "export/table_export.h"
#include "geometry/design.h"
#include "geometry/length_unit.h"
#include "geometry/profile.h"
#include "support/test_support.h"

namespace gregorian {
namespace export_test {

// F = 4, D = 12, Ds = 4, f/D 1.125: by hand, psi = 2 atan(2/9), so
// u = cot(psi/2) = 4.5 and V = F D/(D - Ds) - Ds u/4 = 6 - 4.5 = 1.5.
const DesignedAntenna& smallDesign() {
  // A function-local static, built on the first call and reused by every test after it.
  static const DesignedAntenna r = designFor(4.0f, 12.0f, 4.0f, 1.125f);
  return r;
}

// F = 36, D = 120, Ds = 12, f/D 0.4: V = 35.2, z(1) = 2.55 on the axis and
// z = 2.925 at the rim rho = 6 (reference design; double precision agrees).
const DesignedAntenna& referenceDesign() {
  static const DesignedAntenna r = designFor(36.0f, 120.0f, 12.0f, 0.4f);
  return r;
}

// The main-reflector table is written from the design and diameters alone; no profile is passed.
std::string mainTable(const ExportDiameters& diameters) {
  std::ostringstream text;
  Destination file(text);
  writeMainReflectorTable(smallDesign().design, diameters, file);
  return text.str();
}

std::string champFile(Reflector reflector, const DesignedAntenna& d,
                      const ExportDiameters& diameters, std::int32_t unitCode) {
  std::ostringstream text;
  Destination file(text);
  writeChampFocalPoint(file);
  // The tests use only unit codes 1 to 4, which LengthUnitLabels shows give in, ft, mm and m.
  writeChampReflector(reflector, d.design, d.profile, diameters, *lengthUnitFor(unitCode),
                      file);
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The CHAMP file read back: variable names and values of block 2, radii and
// referenced names of block 4.
struct ChampContent {
  std::vector<std::string> names;
  std::vector<float> heights;
  std::vector<float> radii;
  std::vector<std::string> references;
};

// A variable line starts with z but not z_, which skips z_focal_point, and ends in the
// real_variable suffix. A value line must start with three spaces, so the focal point's two-space
// value is not taken as a height. A node row has the three spaces and quote of ref( from column
// 17, the radius in columns 4 to 16, and the name between ref( and the closing quote and bracket.
ChampContent parseChamp(const std::string& text) {
  ChampContent c;
  const std::vector<std::string> all = lines(text);
  const std::string variable = "   real_variable";
  const std::string value = "   value    : ";
  const std::string row = "   \"ref(";
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string& l = all[i];
    // Requiring the line to be longer than the suffix keeps a bare suffix from giving an empty
    // name.
    if (l.size() > variable.size() && l.starts_with("z") && !l.starts_with("z_") &&
        l.ends_with(variable)) {
      c.names.push_back(l.substr(0, l.size() - variable.size()));
    } else if (l.starts_with(value)) {
      c.heights.push_back(std::stof(l.substr(value.size())));
    } else if (l.size() > 17 && l.compare(17, row.size(), row) == 0) {
      c.radii.push_back(std::stof(l.substr(4, 13)));
      c.references.push_back(l.substr(17 + row.size(), l.size() - 17 - row.size() - 2));
    }
  }
  return c;
}

TEST(ExportTest, SmallDesignPlacesTheFeed) {
  EXPECT_NEAR(smallDesign().design.vertexToFeed, 1.5f, 1e-6f);
}

TEST(ExportTest, MainReflectorTableFile) {
  // Radii 2, 4, 6 and heights (r - 2)^2/16: 0, 0.25, 1, all exact.
  EXPECT_EQ(mainTable(makeExportDiameters(4.0f, 12.0f, 3)),
            " Displaced axis reflector inner dia:    4.000 outer:   12.000\n"
            "   3   1   0\n"
            "  0.2000000000E+01  0.0000000000E+00\n"
            "  0.4000000000E+01  0.2500000000E+00\n"
            "  0.6000000000E+01  0.1000000000E+01\n");
}

TEST(ExportTest, MainReflectorChampFile) {
  // Heights (r - 2)^2/16 - 1.5 at radii 2, 4, 6: -1.5, -1.25, -0.5.
  EXPECT_EQ(
      champFile(Reflector::Main, smallDesign(), makeExportDiameters(4.0f, 12.0f, 3), 3),
      "z_focal_point   real_variable\n"
      "(\n"
      "  value    : 0.0\n"
      ")\n"
      "\n"
      "zmain1   real_variable\n"
      "(\n"
      "   value    : -1.500000E+00\n"
      ")\n"
      "\n"
      "zmain2   real_variable\n"
      "(\n"
      "   value    : -1.250000E+00\n"
      ")\n"
      "\n"
      "zmain3   real_variable\n"
      "(\n"
      "   value    : -5.000000E-01\n"
      ")\n"
      "\n"
      "ring_focus_main_reflector  spline_circ_sym_reflector\n"
      "(\n"
      "  z_offset         : \"ref(z_focal_point)\" mm,\n"
      "  length_unit      : mm,\n"
      "  nodes            : table\n"
      "    (\n"
      "     2.000000E+00   \"ref(zmain1)\"\n"
      "     4.000000E+00   \"ref(zmain2)\"\n"
      "     6.000000E+00   \"ref(zmain3)\"\n"
      "    )\n"
      ")\n"
      "\n");
}

TEST(ExportTest, LengthUnitLabels) {
  const struct {
    std::int32_t code;
    const char* offsetLine;
    const char* unitLine;
  } cases[] = {
      {1, "  z_offset         : \"ref(z_focal_point)\" in,", "  length_unit      : in,"},
      {2, "  z_offset         : \"ref(z_focal_point)\" ft,", "  length_unit      : ft,"},
      {3, "  z_offset         : \"ref(z_focal_point)\" mm,", "  length_unit      : mm,"},
      {4, "  z_offset         : \"ref(z_focal_point)\"  m,", "  length_unit      :  m,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<std::string> file = lines(
        champFile(Reflector::Main, smallDesign(), makeExportDiameters(4, 12, 3), c.code));
    ASSERT_GE(file.size(), 24u);
    EXPECT_EQ(file[22], c.offsetLine);
    EXPECT_EQ(file[23], c.unitLine);
  }
}

TEST(ExportTest, FocalPointBlockStandsAlone) {
  std::ostringstream text;
  Destination file(text);
  writeChampFocalPoint(file);
  // The focal point's value is written as 0.0 with two leading spaces, unlike the three-space
  // value lines of the nodes.
  EXPECT_EQ(text.str(), "z_focal_point   real_variable\n(\n  value    : 0.0\n)\n\n");
}

TEST(ExportTest, SubreflectorHeightsAgreeBetweenTableAndChamp) {
  // Diameters 0 to 12 in 7 samples: radii 0 to 6 by 1.
  const DesignedAntenna& d = referenceDesign();
  const ExportDiameters diameters = makeExportDiameters(0.0f, 12.0f, 7);
  std::ostringstream tableText;
  Destination tableFile(tableText);
  writeSubreflectorTable(d.design, d.profile, diameters, tableFile);
  const std::vector<std::string> table = lines(tableText.str());
  // Header, count line and seven rows.
  ASSERT_EQ(table.size(), 9u);
  EXPECT_EQ(table[0], " Displaced axis subreflector inner dia:    0.000 outer:   12.000");
  // The third field is 1 for the subreflector; the main-reflector tables below have 0 there.
  EXPECT_EQ(table[1], "   7   1   1");

  const ChampContent champ = parseChamp(champFile(Reflector::Sub, d, diameters, 3));
  ASSERT_EQ(champ.heights.size(), 7u);
  ASSERT_EQ(champ.radii.size(), 7u);
  // The table measures heights from the vertex plane, the CHAMP object from the feed; v = 35.2
  // links them, for example 37.75 - 35.2 = 2.55 on the axis and 38.125 - 35.2 = 2.925 at the rim.
  const float v = d.design.vertexToFeed;
  for (std::size_t k = 0; k < 7; ++k) {
    SCOPED_TRACE(k + 1);
    const std::string& row = table[k + 2];
    // Each row is two 18-character fields, radius then height.
    ASSERT_EQ(row.size(), 36u);
    const float r = std::stof(row.substr(0, 18));
    const float z = std::stof(row.substr(18));
    EXPECT_EQ(r, static_cast<float>(k));
    EXPECT_EQ(champ.radii[k], r);
    EXPECT_EQ(champ.names[k], "zsub" + std::to_string(k + 1));
    EXPECT_EQ(champ.references[k], champ.names[k]);
    // Table heights are near 38 (one float step 3.8e-6); the object's height
    // carries 7 significant digits (5e-7 relative).
    EXPECT_NEAR(champ.heights[k], z - v, 1e-5f);
    EXPECT_NEAR(z, profileHeight(d.profile, r) + v, 4e-6f);
  }
  // Axis and rim of the profile.
  EXPECT_NEAR(champ.heights[0], 2.55f, 2e-6f);
  EXPECT_NEAR(champ.heights[6], 2.925f, 1e-5f);
  EXPECT_NEAR(std::stof(table[2].substr(18)), 37.75f, 1e-5f);
  EXPECT_NEAR(std::stof(table[8].substr(18)), 38.125f, 2e-5f);
}

struct ChampCountCase {
  const char* label;
  std::int32_t count;
  std::size_t nodes;
  const char* lastName;
  float lastRadius;
};

TEST(ExportTest, ChampNodeCounts) {
  // Diameters 4 to 12. The 1200 diameters keep nodes 1 to 999:
  // step (12 - 4)/1199 = 0.006672227 and last radius (4 + 998 step)/2 =
  // 5.329441, short of 6 (python3, each operation rounded to float through
  // struct.pack('f', ...)).
  const ChampCountCase cases[] = {
      {"zero", 0, 0, nullptr, 0.0f},
      {"negative", -5, 0, nullptr, 0.0f},
      {"one: the single sample at start", 1, 1, "zmain1", 2.0f},
      {"nine", 9, 9, "zmain9", 6.0f},
      {"ten", 10, 10, "zmain10", 6.0f},
      {"99", 99, 99, "zmain99", 6.0f},
      {"100", 100, 100, "zmain100", 6.0f},
      {"999", 999, 999, "zmain999", 6.0f},
      {"1200", 1200, 999, "zmain999", 5.329441f},
  };
  // Zero or negative counts still produce a complete object with no nodes: the focal block first
  // and the closing brackets last.
  for (const ChampCountCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string text = champFile(Reflector::Main, smallDesign(),
                                       makeExportDiameters(4.0f, 12.0f, c.count), 3);
    const ChampContent champ = parseChamp(text);
    // The object stops at 999 nodes, so 1200 diameters keep only the first 999 and never reach the
    // stop radius.
    ASSERT_EQ(champ.names.size(), c.nodes);
    ASSERT_EQ(champ.heights.size(), c.nodes);
    ASSERT_EQ(champ.radii.size(), c.nodes);
    EXPECT_EQ(champ.references, champ.names);
    EXPECT_TRUE(text.ends_with("    )\n)\n\n"));
    EXPECT_TRUE(text.starts_with("z_focal_point   real_variable\n"));
    if (c.nodes == 0) continue;
    EXPECT_EQ(champ.names.back(), c.lastName);
    EXPECT_NEAR(champ.radii.back(), c.lastRadius, 1e-5f);
    EXPECT_LT(champ.radii.back(), 6.0f + 1e-5f);
    EXPECT_EQ(champ.radii.front(), 2.0f);
    for (std::size_t k = 0; k < c.nodes; ++k) {
      ASSERT_EQ(champ.names[k], "zmain" + std::to_string(k + 1));
      ASSERT_TRUE(std::isfinite(champ.heights[k])) << k + 1;
      // Main reflector heights from the feed: (r - 2)^2/16 - 1.5.
      const float r = champ.radii[k];
      // At r = 6 the formula gives 16/16 - 1.5 = -0.5; the 2e-6 margin covers float rounding of
      // heights no larger than 1.5 in magnitude.
      ASSERT_NEAR(champ.heights[k], (r - 2.0f) * (r - 2.0f) / 16.0f - 1.5f, 2e-6f)
          << k + 1;
    }
  }
}

TEST(ExportTest, ChampRowsFollowTheOrderOfTheDiameters) {
  // Descending diameters keep their order in the object: rows are not sorted by radius.
  const ChampContent down = parseChamp(
      champFile(Reflector::Main, smallDesign(), makeExportDiameters(12.0f, 4.0f, 3), 3));
  EXPECT_EQ(down.radii, (std::vector<float>{6.0f, 4.0f, 2.0f}));
  EXPECT_EQ(down.heights, (std::vector<float>{-0.5f, -1.25f, -1.5f}));
}

struct TableCountCase {
  const char* label;
  float start, stop;
  std::int32_t count;
  const char* countLine;
  std::vector<std::string> firstRows;  // up to three
  std::size_t rows;
};

// The count line is written as given, even when zero or negative, and 10000 overflows its
// four-character field into asterisks while all rows are still written. Equal start and stop give
// identical rows at radius 4, height 0.25.
TEST(ExportTest, TableCountsAndDirections) {
  const TableCountCase cases[] = {
      {"zero", 4.0f, 12.0f, 0, "   0   1   0", {}, 0},
      {"negative", 4.0f, 12.0f, -3, "  -3   1   0", {}, 0},
      {"one: the single sample at start",
       4.0f,
       12.0f,
       1,
       "   1   1   0",
       {"  0.2000000000E+01  0.0000000000E+00"},
       1},
      {"start above stop",
       12.0f,
       4.0f,
       3,
       "   3   1   0",
       {"  0.6000000000E+01  0.1000000000E+01", "  0.4000000000E+01  0.2500000000E+00",
        "  0.2000000000E+01  0.0000000000E+00"},
       3},
      {"start equal to stop",
       8.0f,
       8.0f,
       3,
       "   3   1   0",
       {"  0.4000000000E+01  0.2500000000E+00", "  0.4000000000E+01  0.2500000000E+00",
        "  0.4000000000E+01  0.2500000000E+00"},
       3},
      {"10000 does not fit I4",
       4.0f,
       12.0f,
       10000,
       "****   1   0",
       {"  0.2000000000E+01  0.0000000000E+00"},
       10000},
  };
  for (const TableCountCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<std::string> file =
        lines(mainTable(makeExportDiameters(c.start, c.stop, c.count)));
    // Header and count line come before the rows.
    ASSERT_EQ(file.size(), c.rows + 2);
    EXPECT_EQ(file[1], c.countLine);
    for (std::size_t k = 0; k < c.firstRows.size(); ++k) {
      EXPECT_EQ(file[k + 2], c.firstRows[k]);
    }
  }
}

// The step is summed in float over many samples, so this checks that the last of 10000 radii still
// lands on 6 rather than drifting short of it.
TEST(ExportTest, TenThousandRowsReachStop) {
  // Step (12 - 4)/9999 in float; 9999 steps on, the diameter rounds back to
  // 12 (python3 with float rounding as above), so the last radius is 6.
  const std::vector<std::string> file =
      lines(mainTable(makeExportDiameters(4, 12, 10000)));
  ASSERT_EQ(file.size(), 10002u);
  EXPECT_EQ(file[0], " Displaced axis reflector inner dia:    4.000 outer:   12.000");
  EXPECT_NEAR(std::stof(file.back().substr(0, 18)), 6.0f, 1e-6f);
}

}  // namespace export_test
}  // namespace gregorian
