#pragma once
// Program-wide single-precision constants.

namespace gregorian {

// pi rounded to single precision (3.14159274).
inline constexpr float Pi = 3.1415927f;
// Degrees times DegreeFactor give radians. The decimal 0.01745329 rounded to
// single precision: one unit in the last place below pi/180 in single
// precision. Every degree/radian conversion of the program uses it.
inline constexpr float DegreeFactor = 0.01745329f;
// Speed of light in metres times GHz, so that lambda in metres is c/f; the
// wavelength of the pattern tables uses this seven-digit value.
inline constexpr float kSpeedOfLight = 0.2997925f;

}  // namespace gregorian
