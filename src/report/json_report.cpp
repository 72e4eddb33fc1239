#include "report/json_report.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "geometry/design_fields.h"
#include "report/po_json.h"
#include "report/warnings.h"
#include "version.h"

namespace gregorian {

namespace {

// Objects keep their keys in the order written ("type" first) and hold the
// dialog's numbers as single-precision values, which the library writes as
// the shortest text that reads back to the same float.
using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string,
                                       bool, std::int64_t, std::uint64_t, float>;

constexpr int kSchema = 1;

// A float as the library writes it, without building a value: the rows of a
// long table allocate nothing.
void appendNumber(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
  out.append(text, end);
}

// The object's text with "budget": its fields in full double precision,
// which the dialog's single-precision objects cannot hold.
std::string withBudget(std::string object, const nlohmann::ordered_json& budget) {
  object.pop_back();
  object += ",\"budget\":" + budget.dump() + "}";
  return object;
}

// Typed text (an export's name) need not be valid UTF-8: what is not comes
// out as the replacement character rather than failing the run.
std::string dumped(const FloatJson& object) {
  return object.dump(-1, ' ', false, FloatJson::error_handler_t::replace);
}

}  // namespace

void JsonReport::start(ReportFiles& files) {
  // Its one name: no log or export may take it.
  files.reserveFile(path_, "results file");
  file_ = files.create(path_, "results file");
  FloatJson start;
  start["type"] = "start";
  start["schema"] = kSchema;
  start["program"] = "gregorian";
  start["version"] = kProgramVersion;
  line(dumped(start));
}

void JsonReport::flush() {
  if (file_) file_->flush();
}

void JsonReport::finish(SessionEnd end) {
  if (!file_) return;
  if (inTable_) {
    // A table a failure cut short says so; the file stays one object a line.
    file_->stream() << "],\"complete\":false}\n";
    inTable_ = false;
  }
  FloatJson record;
  record["type"] = "end";
  record["status"] = end == SessionEnd::Completed ? 0 : 2;
  line(dumped(record));
  file_->commit();
  file_.reset();
}

void JsonReport::line(const std::string& object) { file_->stream() << object << '\n'; }

void JsonReport::warnings(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    FloatJson record;
    record["type"] = "warning";
    record["text"] = text;
    line(dumped(record));
  }
}

void JsonReport::beginTable(std::string head,
                            std::initializer_list<std::string_view> columns) {
  // The head's closing brace gives way to the columns and the rows.
  head.pop_back();
  head += head.back() == '{' ? "" : ",";
  head += "\"columns\":[";
  bool first = true;
  for (const std::string_view column : columns) {
    head += first ? "\"" : ",\"";
    head += column;
    head += '"';
    first = false;
  }
  head += "],\"rows\":[";
  file_->stream() << head;
  inTable_ = true;
  firstRow_ = true;
}

void JsonReport::tableRow(std::initializer_list<float> values) {
  row_.clear();
  row_ += firstRow_ ? "[" : ",[";
  bool first = true;
  for (const float value : values) {
    if (!first) row_ += ',';
    appendNumber(row_, value);
    first = false;
  }
  row_ += ']';
  file_->stream() << row_;
  firstRow_ = false;
}

void JsonReport::endTable() {
  file_->stream() << "],\"complete\":true}\n";
  inTable_ = false;
}

void JsonReport::design(const GregorianDesign& d) {
  FloatJson record;
  record["type"] = "design";
  for (const DesignField& field : kDesignFields)
    record[std::string(field.key)] = d.*field.member;
  line(dumped(record));
  warnings(designWarnings(d));
  optics_.newDesign();
}

void JsonReport::beginMachiningTable(const SteppedRange& diameters) {
  FloatJson head;
  head["type"] = "machining";
  head["start"] = diameters.start;
  head["stop"] = diameters.stop;
  head["step"] = diameters.step;
  beginTable(dumped(head), {"diameter", "depth"});
}

void JsonReport::machiningRow(const MachiningRow& row) {
  tableRow({row.diameter, row.depth});
}

void JsonReport::endMachiningTable() { endTable(); }

void JsonReport::apertureTabulated(const ApertureDistribution& a) {
  FloatJson head;
  head["type"] = "aperture";
  beginTable(dumped(head), {"radius", "ray_angle", "isotropic_amplitude"});
  for (int i = 0; i < kApertureSamples; ++i) {
    tableRow({a.apertureRadius[i], a.rayAngle[i], a.isotropicAmplitude[i]});
  }
  endTable();
}

void JsonReport::feedApplied(const ApertureDistribution& a,
                             const std::optional<FeedBudget>& budget) {
  FloatJson head;
  head["type"] = "feed";
  head["beamwidth"] = a.feedBeamwidth;
  head["level"] = a.feedLevel;
  head["exponent"] = a.feedExponent;
  head["spillover_loss_db"] = a.spilloverLossDb;
  head["amplitude_taper_db"] = a.amplitudeTaperDb;
  // The feed's level at the subreflector's edge, dB below its peak: the
  // budget's in double where there is one (it follows a phase centre), else
  // the one the illumination computed at the design's half angle in single
  // precision, as the dialog's other figures.
  std::string text;
  if (budget) {
    text = dumped(head);
    text.pop_back();
    text += ",\"edge_taper_db\":" + nlohmann::json(budget->edgeTaperDb).dump() + "}";
  } else {
    head["edge_taper_db"] = -20.0f * std::log10(a.edgeAmplitude);
    text = dumped(head);
  }
  if (budget) {
    text = withBudget(std::move(text),
                      {{"spillover_efficiency", budget->spilloverEfficiency},
                       {"illumination_efficiency", budget->illuminationEfficiency},
                       {"phase_efficiency", budget->phaseEfficiency},
                       {"blockage_efficiency", budget->blockageEfficiency},
                       {"aperture_efficiency", budget->apertureEfficiency}});
  }
  beginTable(std::move(text), {"radius", "amplitude"});
  for (int i = 0; i < kApertureSamples; ++i)
    tableRow({a.apertureRadius[i], a.amplitude[i]});
  endTable();
  warnings(feedWarnings(a));
}

void JsonReport::beginUSpaceTable(const USpaceTable& table) {
  FloatJson head;
  head["type"] = "uspace";
  head["start"] = table.range.start;
  head["stop"] = table.range.stop;
  head["step"] = table.range.step;
  head["peak"] = table.peak;
  beginTable(dumped(head), {"u", "amplitude_db"});
}

void JsonReport::uSpaceRow(const PatternRow& row) { tableRow({row.x, row.amplitudeDb}); }

void JsonReport::endUSpaceTable() { endTable(); }

void JsonReport::directivity(const Directivity& d,
                             const std::optional<BeamFigures>& beam) {
  FloatJson record;
  record["type"] = "directivity";
  record["main_diameter"] = d.mainDiameter;
  record["unit"] = std::string(d.unit.label);
  record["frequency_ghz"] = d.frequencyGHz;
  record["wavelength"] = d.wavelength;
  record["directivity_db"] = d.directivityDb;
  std::string text = dumped(record);
  if (beam) {
    text = withBudget(std::move(text),
                      {{"surface_efficiency", beam->surfaceEfficiency},
                       {"aperture_efficiency", beam->apertureEfficiency},
                       {"gain_dbi", beam->gainDbi},
                       {"half_power_beamwidth_deg", beam->halfPowerBeamwidthDeg},
                       {"first_null_deg", beam->firstNullDeg},
                       {"first_sidelobe_db", beam->firstSidelobeDb},
                       {"peak_sidelobe_db", beam->peakSidelobeDb}});
  }
  line(text);
  warnings(frequencyWarnings(d));
  if (beam) {
    warnings(beamWarnings(d.frequencyGHz, *beam));
    warnings(optics_.at(d.frequencyGHz, *beam));
  }
}

void JsonReport::beginAngularTable(const AngularPattern& pattern) {
  FloatJson head;
  head["type"] = "angular";
  head["frequency_ghz"] = pattern.directivity.frequencyGHz;
  head["unit"] = std::string(pattern.directivity.unit.label);
  head["wavelength"] = pattern.directivity.wavelength;
  head["directivity_db"] = pattern.directivity.directivityDb;
  head["normalised"] = pattern.normalised;
  head["start"] = pattern.range.start;
  head["stop"] = pattern.range.stop;
  head["step"] = pattern.range.step;
  beginTable(dumped(head), {"angle_deg", "amplitude_db"});
}

void JsonReport::angularRow(const PatternRow& row) { tableRow({row.x, row.amplitudeDb}); }

void JsonReport::endAngularTable() { endTable(); }

// One record a pattern, its figures under "po" as a list of one object: the
// shape a study's row gives its PO patterns.
void JsonReport::physicalOptics(const PoResult& po) {
  nlohmann::ordered_json record;
  record["type"] = "physical_optics";
  record["po"] = nlohmann::ordered_json::array({poFiguresJson(po.figures)});
  line(record.dump());
  warnings(physicalOpticsWarnings(po));
}

void JsonReport::beginSweep(const SweepRequest& request) {
  const bool beamwidth = request.choice == SweepChoice::Beamwidth;
  FloatJson head;
  head["type"] = "sweep";
  head["over"] = beamwidth ? "beamwidth" : "level";
  head["fixed"] = request.fixedValue;
  head["start"] = request.range.start;
  head["stop"] = request.range.stop;
  head["step"] = request.range.step;
  beginTable(dumped(head), {beamwidth ? "beamwidth" : "level", "spillover_loss_db",
                            "taper_loss_db", "total_loss_db"});
}

void JsonReport::sweepRow(const SweepRow& row) {
  tableRow({row.x, row.spillover, row.taper, row.total});
}

void JsonReport::endSweep() { endTable(); }

void JsonReport::exportWritten(const ExportSummary& summary) {
  FloatJson record;
  record["type"] = "export";
  record["file"] = std::string(summary.fileName);
  record["non_finite_heights"] = summary.nonFiniteHeights;
  line(dumped(record));
  warnings(exportWarnings(summary));
}

}  // namespace gregorian
