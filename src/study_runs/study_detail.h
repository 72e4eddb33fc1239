#pragma once
// A combination of a trade study as the dialog writes it: the sections of
// its design, as the log of a study with detail = true holds them.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "study/study.h"

namespace gregorian {

// The log text the dialog writes for one design (a study of one design, no
// lists), run without its surface exports (every combination would write
// the same names) and without the feeds whose law the dialog does not know.
// Warnings go to err as the dialog writes them; with plotsFolder, the
// pictures of the design go there; with budget, the budget stands beside
// the dialog's numbers. Returns false after a failure, which the dialog has
// reported on err.
bool dialogLogOf(const Study& one, std::ostream& err,
                 const std::optional<std::filesystem::path>& plotsFolder, bool budget,
                 std::string& logText);

}  // namespace gregorian
