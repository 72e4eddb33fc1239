/*
 * Builds a PO pattern's figures as an ordered JSON object: one key per entry of kPoFigureFields,
 * read through that entry's member pointer, then a nested samples object.
 */
#include "report/po_json.h"

#include "physical_optics/figure_fields.h"

namespace gregorian {

nlohmann::ordered_json poFiguresJson(const PoFigures& figures) {
  nlohmann::ordered_json object;
  for (const PoFigureField& field : kPoFigureFields) {
    // The library writes a non-finite double as null.
    object[std::string(field.key)] = figures.*field.value;
  }
  const PoSamples& s = figures.samples;
  // The braced pairs form a nested object whose keys keep this order.
  object["samples"] = {{"points_per_wavelength", s.points_per_wavelength},
                       {"azimuth_margin", s.azimuth_margin},
                       {"subreflector_nodes", s.subreflector_nodes},
                       {"main_reflector_nodes", s.main_reflector_nodes},
                       {"largest_ring_azimuths", s.largest_ring_azimuths},
                       {"kernel_evaluations", s.kernel_evaluations},
                       {"far_field_angles", s.far_field_angles}};
  return object;
}

}  // namespace gregorian
