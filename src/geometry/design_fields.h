#pragma once
// The design's figures by the names the reports write them under, once for
// every report: the JSON report writes them all in this order, a study's
// results table the derived dimensions (from effective_fd on) after its own
// inputs.

#include <array>
#include <span>
#include <string_view>

#include "geometry/design.h"

namespace gregorian {

struct DesignField {
  std::string_view key;
  float GregorianDesign::*member;
};

inline constexpr std::array<DesignField, 17> kDesignFields = {{
    {"focal_length", &GregorianDesign::focalLength},
    {"main_diameter", &GregorianDesign::mainDiameter},
    {"sub_diameter", &GregorianDesign::subDiameter},
    {"effective_fd", &GregorianDesign::effectiveFD},
    {"feed_half_angle", &GregorianDesign::feedHalfAngle},
    {"focus_axis_length", &GregorianDesign::focusAxisLength},
    {"vertex_to_feed", &GregorianDesign::vertexToFeed},
    {"feed_to_sub", &GregorianDesign::feedToSub},
    {"main_depth", &GregorianDesign::mainDepth},
    {"vertex_to_sub_top", &GregorianDesign::vertexToSubTop},
    {"axis_tilt_deg", &GregorianDesign::axisTiltDeg},
    {"feed_angle_deg", &GregorianDesign::feedAngleDeg},
    {"ellipse_major_axis", &GregorianDesign::ellipseMajorAxis},
    {"ellipse_minor_axis", &GregorianDesign::ellipseMinorAxis},
    {"ellipse_two_c", &GregorianDesign::ellipseTwoC},
    {"eccentricity", &GregorianDesign::eccentricity},
    {"directrix_distance", &GregorianDesign::directrixDistance},
}};

// The three typed inputs lead; the rest are derived from them.
inline constexpr std::size_t kDesignInputFields = 3;

inline constexpr std::span<const DesignField> derivedDesignFields() {
  return std::span<const DesignField>(kDesignFields).subspan(kDesignInputFields);
}

}  // namespace gregorian
