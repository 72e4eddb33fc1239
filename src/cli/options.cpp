#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_table.h"
#include "io/shown_text.h"

namespace gregorian {

namespace {

// --threads: decimal digits only, 1 to kMaxThreads.
std::optional<std::uint32_t> threadCount(std::string_view text) {
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint32_t count = 0;
  std::from_chars(text.data(), text.data() + text.size(), count);
  if (count < 1 || count > kMaxThreads) return std::nullopt;
  return count;
}

std::string shownValue(std::string_view text) {
  return "\"" + shownText(text, 40) + "\"";
}

// "gregorian: --threads takes ...\n" for a value --threads or --shard
// refuses; nothing for the other refusals, which the usage says enough of.
std::string valueFault(const CLI::Error& error) {
  if (dynamic_cast<const CLI::ValidationError*>(&error) == nullptr) return {};
  std::string what = error.what();
  for (const std::string_view option : {"--threads: ", "--shard: "}) {
    if (what.starts_with(option)) {
      return "gregorian: " + what.replace(option.size() - 2, 2, " ") + "\n";
    }
  }
  return {};
}

// The help is one text, written as it stands.
class HelpFormatter final : public CLI::FormatterBase {
 public:
  std::string make_help(const CLI::App*, std::string, CLI::AppFormatMode) const override {
    return helpText();
  }
};

// A name given on the command line is refused empty.
std::string emptyName(const std::string& name) {
  return name.empty() ? std::string("the name is empty") : std::string();
}

// Where the value of an output option that takes a name is held until the
// line is parsed.
using OutputNames = std::vector<std::pair<const OptionRow*, std::optional<std::string>>>;

// The output options, as the table lists them.
std::vector<CLI::Option*> addOutputOptions(CLI::App& app, OutputOptions& outputs,
                                           OutputNames& names) {
  std::vector<CLI::Option*> added;
  names.reserve(optionRows().size());
  for (const OptionRow& row : optionRows()) {
    if (row.scope != OptionScope::Output) continue;
    const std::string name(row.name);
    if (row.flag != nullptr) {
      added.push_back(app.add_flag(name, outputs.*row.flag));
    } else {
      std::optional<std::string>& value = names.emplace_back(&row, std::nullopt).second;
      added.push_back(app.add_option(name, value)->check(emptyName));
    }
    added.back()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
  }
  return added;
}

// The study subcommand: the output options, given after it, fall through
// to the program's.
CLI::App* addStudyCommand(CLI::App& app, StudyCommand& command, std::string& threads,
                          std::string& shard) {
  CLI::App* study = app.add_subcommand("study");
  study->set_help_flag();
  study->fallthrough();
  study->add_option("FILE", command.file)->required()->check(emptyName);
  study->add_option("KEY=VALUE", command.overrides);
  study->add_option("--threads", threads)
      ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
      ->check([](const std::string& text) {
        return threadCount(text)
                   ? std::string()
                   : "takes a whole number from 1 to " + std::to_string(kMaxThreads) +
                         ", not " + shownValue(text);
      });
  study->add_option("--shard", shard)
      ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
      ->check([](const std::string& text) {
        return parseShard(text)
                   ? std::string()
                   : "takes K/N, whole numbers with 1 <= K <= N, not " + shownValue(text);
      });
  return study;
}

// Parses the arguments; false after a refusal, which options then hold.
bool parsed(CLI::App& app, std::span<const char* const> arguments,
            ProgramOptions& options) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    // "--" would end the options and leave nothing to refuse.
    for (const std::string& argument : reversed) {
      if (argument == "--") throw CLI::ExtrasError({argument});
    }
    app.parse(reversed);
  } catch (const CLI::ParseError& failure) {
    std::ostringstream out;
    std::ostringstream err;
    app.exit(failure, out, err);
    options.action = ProgramOptions::Action::Refused;
    options.message = err.str();
    return false;
  }
  return true;
}

}  // namespace

ProgramOptions parseProgramOptions(std::span<const char* const> arguments) {
  ProgramOptions options;
  CLI::App app("gregorian", "gregorian");
  app.formatter(std::make_shared<HelpFormatter>());
  // Every refusal is the usage, after a line that says what is wrong with
  // the value of --threads or --shard.
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return valueFault(error) + usageText() + "\n";
  });
  // --help and --version are plain flags rather than CLI11's own, which would
  // answer before the rest of the line is checked: each stands alone.
  app.set_help_flag();
  bool help = false;
  bool version = false;
  CLI::Option* helpFlag = app.add_flag("--help", help);
  CLI::Option* versionFlag = app.add_flag("--version", version);
  OutputNames names;
  const std::vector<CLI::Option*> outputs = addOutputOptions(app, options.outputs, names);
  // Help and version answer alone.
  helpFlag->excludes(versionFlag);
  for (CLI::Option* option : outputs) {
    helpFlag->excludes(option);
    versionFlag->excludes(option);
  }
  for (CLI::Option* flag : {helpFlag, versionFlag}) {
    flag->multi_option_policy(CLI::MultiOptionPolicy::Throw);
  }
  StudyCommand& command = options.study;
  std::string threads;
  std::string shard;
  CLI::App* study = addStudyCommand(app, command, threads, shard);

  if (!parsed(app, arguments, options)) return options;
  for (const auto& [row, value] : names) {
    if (value) options.outputs.*(row->value) = *value;
  }
  if (study->parsed()) {
    if (help || version) {
      options.action = ProgramOptions::Action::Refused;
      options.message = usageText() + "\n";
      return options;
    }
    options.action = ProgramOptions::Action::Study;
    if (!threads.empty()) command.threads = *threadCount(threads);
    if (!shard.empty()) command.shard = parseShard(shard);
  } else if (help) {
    options.action = ProgramOptions::Action::Help;
    options.message = app.help();
  } else if (version) {
    options.action = ProgramOptions::Action::Version;
    options.message = kVersionText;
  }
  return options;
}

}  // namespace gregorian
