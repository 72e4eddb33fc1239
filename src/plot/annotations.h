#pragma once
// What a chart writes over its data: shaded stretches, dimension lines,
// angle marks and notes, each text placed where it has room.

#include <string>
#include <vector>

#include "plot/chart.h"
#include "plot/mapping.h"
#include "plot/placement.h"

namespace gregorian::plot {

// The shading of each band, under everything else.
void drawBands(std::string& out, const std::vector<Band>& bands, const Mapping& m);

// The dimensions, angle marks, notes and the bands' texts, in that order,
// each text at its first candidate place that room finds free (or, when
// none is, the one that touches least); what each draws is added to room.
void drawAnnotations(std::string& out, const Chart& chart, const Mapping& m,
                     Placement& room);

}  // namespace gregorian::plot
