#pragma once
// What the command line asks of a study, as the runs receive it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study_runs/shard.h"

namespace gregorian {

// gregorian study FILE.toml [KEY=VALUE ...] [--threads N] [--shard K/N]
struct StudyCommand {
  std::string file;
  std::vector<std::string> overrides;  // KEY=VALUE, in the order given
  // --threads N: 0 when not given (every core).
  std::uint32_t threads = 0;
  std::optional<Shard> shard;
};

}  // namespace gregorian
