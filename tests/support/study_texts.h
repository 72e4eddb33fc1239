#pragma once
// The study texts the tests share: the ring-focus example's design (F 540,
// D 1800, Ds 180 mm), its dialog feed and a pattern, to which a test adds
// what it is about.

#include <string>
#include <string_view>

namespace gregorian {

// The ring-focus design's table, open, its feed angle not yet given.
inline constexpr std::string_view kRingFocusTable =
    "[[design]]\n"
    "focal_length = 540\n"
    "diameter = 1800\n"
    "subreflector_diameter = 180\n";

// A study in mm of the ring-focus design at the full feed angle given
// (120 degrees in the example), its table open for a test's keys and feeds.
inline std::string ringFocusStudyText(std::string_view feedAngle = "120") {
  return "unit = \"mm\"\n" + std::string(kRingFocusTable) +
         "feed_angle = " + std::string(feedAngle) + "\n";
}

// The example's feed as the dialog takes it: beamwidth 110 degrees at 12 dB.
inline constexpr std::string_view kDialogFeed =
    "  [[design.feed]]\n"
    "  model = \"beamwidth\"\n"
    "  beamwidth = 110\n"
    "  level = 12\n";

// An angular pattern at 12 GHz, 0 to 1 degree in steps of 0.5.
inline constexpr std::string_view kAngularPattern =
    "    [[design.feed.pattern]]\n"
    "    kind = \"angular\"\n"
    "    frequency = 12\n"
    "    range = [0, 1, 0.5]\n";

}  // namespace gregorian
