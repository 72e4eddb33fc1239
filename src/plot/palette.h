#pragma once
// Colours that readers with red-green colour-vision deficiency can tell
// apart: the eight of Okabe and Ito. Under a simulation of protanopia and
// deuteranopia (Machado, Oliveira and Fernandes, severity 1) black, blue,
// bluish green and orange stay more than 50 apart (CIE76), and vermillion
// more than 20 from each of them but orange. A picture still gives every
// curve or marker a second cue, a line style or a shape, and keeps greys
// for what needs no colour.

namespace gregorian::plot {

inline constexpr const char* kBlack = "#000000";
inline constexpr const char* kOrange = "#e69f00";
inline constexpr const char* kSkyBlue = "#56b4e9";
inline constexpr const char* kBluishGreen = "#009e73";
inline constexpr const char* kYellow = "#f0e442";
inline constexpr const char* kBlue = "#0072b2";
inline constexpr const char* kVermillion = "#d55e00";
inline constexpr const char* kReddishPurple = "#cc79a7";

// Neutral tones for guides (planes, axes, shaded regions) and text; the
// guides' grey is dark enough to stay 20 from bluish green under the
// simulations.
inline constexpr const char* kGuideGrey = "#505050";
inline constexpr const char* kShadeGrey = "#ececec";
inline constexpr const char* kTextGrey = "#505050";

}  // namespace gregorian::plot
