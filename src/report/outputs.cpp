/*
 * Declares each output the command line can ask for beyond the console, log and exports, as one
 * static array of OutputRow that outputRows hands out as a span. Rows are aggregate-initialized by
 * position, so each value must sit in the order OutputRow declares its fields: option, label,
 * usage, help, name member, flag member, role, folder, dialog-only, maker. A named output
 * (--plots, --json) sets name, a role and a maker; a flag (--budget, --po) sets flag, an empty
 * role and no maker.
 */
#include "report/outputs.h"

#include "report/figure_report.h"
#include "report/json_report.h"

namespace gregorian {

namespace {

// Instantiated once per report type, so a row can hold a plain function pointer that builds that
// report on the given path.
template <typename Report>
std::unique_ptr<Reporter> make(const std::filesystem::path& path) {
  return std::make_unique<Report>(path);
}

// In the order the usage, the help and the session's reports take them.
const OutputRow kOutputs[] = {
    {"--plots", "--plots DIR", "[--plots DIR]",
     "besides the console, the log and the exports, which stay as\n"
     "they are, write a picture (SVG) and the numbers it plots\n"
     "(CSV) of every design, feed, pattern table and sweep into\n"
     "DIR (created when missing), and DIR/index.html, the session\n"
     "as one page with each picture after the table it draws",
     &OutputOptions::plotsFolder, nullptr, "pictures folder", true, false,
     make<FigureReport>},
    {"--json", "--json FILE", "[--json FILE]",
     "also write every result of the session to FILE as JSON\n"
     "Lines, one object per line, for other programs (the README\n"
     "lists its fields); FILE takes its name when the session\n"
     "ends, with a last record that says whether it ended normally",
     &OutputOptions::jsonFile, nullptr, "results file", false, true, make<JsonReport>},
    {"--budget",
     "--budget",
     "[--budget]",
     "after each feed's losses, also its accurate efficiency\n"
     "budget (double precision, exact surfaces): spillover,\n"
     "illumination and aperture efficiency beside the dialog's\n"
     "spillover and taper; after each directivity, the gain in\n"
     "dBi, the half-power beamwidth, the first null, the first\n"
     "sidelobe and the largest sidelobe in visible space at that\n"
     "frequency. The dialog's own numbers stay as they are",
     nullptr,
     &OutputOptions::budget,
     {},
     false,
     false,
     nullptr},
    {"--po",
     "--po",
     "[--po]",
     "after each angular pattern, the antenna by physical optics\n"
     "at its frequency (diffraction and cross-polarisation\n"
     "included): gain beside the accurate GO gain, half-power\n"
     "beamwidths and first sidelobes in the E and H planes, the\n"
     "peak sidelobe and the cross-polar peak. The dialog's own\n"
     "numbers stay as they are",
     nullptr,
     &OutputOptions::po,
     {},
     false,
     true,
     nullptr},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const OutputRow> outputRows() { return kOutputs; }

}  // namespace gregorian
