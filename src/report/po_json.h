#pragma once
// A PO pattern's figures as the results file's object: the keys of
// figure_fields.h in their order, then the sampling used; null where a
// figure is not finite.

#include <nlohmann/json.hpp>

#include "physical_optics/physical_optics.h"

namespace gregorian {

nlohmann::ordered_json poFiguresJson(const PoFigures& figures);

}  // namespace gregorian
