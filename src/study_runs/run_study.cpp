#include "study_runs/run_study.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "format/record.h"
#include "io/fatal_error.h"
#include "io/shown_text.h"
#include "report/outputs.h"
#include "study/pattern_file.h"
#include "study/study_file_checks.h"
#include "study/study_reader.h"
#include "study_runs/dialog_runner.h"
#include "study_runs/optimum_runner.h"
#include "study_runs/optimum_search.h"
#include "study_runs/study_context.h"
#include "study_runs/study_file_plan.h"
#include "study_runs/table_runner.h"

namespace gregorian {

namespace {

// A study file larger than this is no study anyone wrote: it is refused
// rather than read into memory.
constexpr std::uintmax_t kMaxStudyBytes = 16 * 1024 * 1024;

// The study file's text, or why it cannot be read.
std::optional<std::string> studyText(const std::filesystem::path& path,
                                     std::string& reason) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    reason = ": Is a directory";
    return std::nullopt;
  }
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = systemReason(errno);
    return std::nullopt;
  }
  std::string text;
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    text.append(block, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxStudyBytes) {
      reason = ": larger than " + std::to_string(kMaxStudyBytes / (1024 * 1024)) + " MB";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    reason = systemReason(errno);
    return std::nullopt;
  }
  return text;
}

// Errors placed in the study as read in its folder, shown with the study
// file's name as the user gave it.
void nameAsGiven(std::vector<StudyError>& errors, const std::string& given,
                 const std::vector<std::string>& overrides) {
  Study shown;
  shown.fileName = given;
  shown.overrides = overrides;
  for (StudyError& error : errors) {
    if (error.place.argument > 0 || error.place.line > 0)
      error.where = where(shown, error.place);
    else
      error.where = shownName(given);
  }
}

// An option that the kind of study has no use for: refused rather than
// silently ignored.
std::string unusedOption(const StudyContext& context, StudyKind kind) {
  if (kind == StudyKind::Dialog && context.command.shard) {
    return "--shard divides a trade study; this study has no lists";
  }
  if (kind == StudyKind::Optimum && context.command.shard) {
    return "--shard divides a trade study; an optimum's search runs whole";
  }
  for (const OutputRow& output : outputRows()) {
    if (kind == StudyKind::Dialog || !output.dialogStudiesOnly) continue;
    const bool given = output.name != nullptr ? (context.outputs.*output.name).has_value()
                                              : context.outputs.*output.flag;
    if (given) {
      return std::string(output.option) +
             " is for a study the dialog runs; a trade study's results are in " +
             context.names.rows + " and an optimum's in " + context.names.optimum;
    }
  }
  return {};
}

// A progress bar needs a person at the terminal, and standard error on it.
bool progressShown(const DialogOptions& streams) {
  return streams.interactive && isatty(STDERR_FILENO) == 1;
}

}  // namespace

void writeAccountLine(std::ostream& stream, std::string_view text) {
  Destination destination(stream);
  writeTextLine(destination, text);
  stream.flush();
}

void writeWrote(std::ostream& out, const std::vector<std::string>& shownNames) {
  std::string line = "wrote";
  for (std::size_t i = 0; i < shownNames.size(); ++i) {
    line += (i == 0 ? " " : ", ") + shownNames[i];
  }
  writeAccountLine(out, line);
}

namespace {

// The default log stands beside the study file: a study file that is none
// of a folder's files (a pipe, the program's own input as /dev/stdin) would
// put it where no file of the user's belongs.
bool hasFolderOfItsOwn(const std::filesystem::path& given) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(given, error)) return false;
  const auto inProc = [](const std::filesystem::path& path) {
    const std::string text = path.lexically_normal().string();
    return text == "/proc" || text.starts_with("/proc/");
  };
  const std::filesystem::path folder = std::filesystem::weakly_canonical(
      std::filesystem::absolute(given, error).parent_path(), error);
  if (!error && inProc(folder)) return false;
  if (std::filesystem::is_symlink(given, error)) {
    const std::filesystem::path target = std::filesystem::read_symlink(given, error);
    if (!error && inProc(target)) return false;
  }
  return true;
}

// The study's files declared and checked: nothing is written unless every
// output can be created and none is an input or another output.
std::string planRefusal(const StudyContext& context) {
  if (std::optional<PlanRefusal> refusal = context.plan.clash()) return refusal->line();
  if (std::optional<PlanRefusal> refusal = context.plan.uncreatable())
    return refusal->line();
  return {};
}

// The checks that need the filesystem, after the study was read: its
// measured patterns, its objective, the options its kind takes, its files.
std::string refusalOf(StudyContext& context, StudyKind kind) {
  const StudyCommand& command = context.command;
  if (!context.study.logGiven && !hasFolderOfItsOwn(command.file)) {
    return "gregorian: the study file (" + shownName(command.file) +
           ") is no regular file in a folder: give its log a name (log = \"...\")";
  }
  StudyFileChecks checks;
  checks.workDir = context.folder;
  checks.checkMeasuredPattern = [](const std::filesystem::path& path) {
    return readMeasuredPattern(path.string()).error;
  };
  std::vector<StudyError> errors = checkObjective(context.study);
  if (errors.empty()) errors = checkStudyFiles(context.study, checks);
  if (!errors.empty()) {
    nameAsGiven(errors, command.file, command.overrides);
    return errors.front().line();
  }
  if (const std::string unused = unusedOption(context, kind); !unused.empty())
    return "gregorian: " + unused;
  context.plan = studyFilePlan(context, kind);
  return planRefusal(context);
}

StudyContext contextOf(const StudyCommand& command, const OutputOptions& outputs,
                       const DialogOptions& streams) {
  StudyContext context;
  context.command = command;
  // A study without a folder of its own takes its names in the current one.
  if (hasFolderOfItsOwn(context.command.file))
    context.folder = std::filesystem::path(context.command.file).parent_path();
  context.streams = streams;
  context.progress = progressShown(streams);
  context.typed = outputs;
  context.outputs = outputs;
  const auto fromHere = [&](const std::filesystem::path& name) {
    // Names on the command line are the current folder's, wherever the
    // study runs.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return context.folder.empty() || error ? std::filesystem::path(name) : absolute;
  };
  for (const OutputRow& output : outputRows()) {
    if (output.name != nullptr && outputs.*output.name)
      context.outputs.*output.name = fromHere(*(outputs.*output.name));
  }
  return context;
}

int studyRun(const StudyCommand& studyCommand, const OutputOptions& outputs,
             std::ostream& out, std::ostream& err, const DialogOptions& streams) {
  StudyContext context = contextOf(studyCommand, outputs, streams);
  const StudyCommand& command = context.command;
  const std::filesystem::path given(command.file);
  std::string reason;
  const std::optional<std::string> text = studyText(given, reason);
  if (!text) {
    writeAccountLine(err, "gregorian: cannot read the study file (" +
                              shownName(command.file) + ")" + reason);
    return 2;
  }
  StudyReading reading = readStudy(*text, given.filename().string(), command.overrides);
  if (!reading.errors.empty()) {
    nameAsGiven(reading.errors, command.file, command.overrides);
    writeAccountLine(err, reading.errors.front().line());
    return 2;
  }
  context.study = std::move(*reading.study);
  const StudyKind kind = studyKind(context.study);
  context.names = resultNames(context.study, command.shard);
  if (const std::string refusal = refusalOf(context, kind); !refusal.empty()) {
    writeAccountLine(err, refusal);
    return 2;
  }
  switch (kind) {
    case StudyKind::Dialog:
      return runDialogStudy(context, out, err);
    case StudyKind::Table:
      return runTableStudy(context, out, err);
    case StudyKind::Optimum:
      return runOptimumStudy(context, out, err);
  }
  return 2;
}

}  // namespace

int runStudy(const StudyCommand& command, const OutputOptions& outputs, std::ostream& out,
             std::ostream& err, const DialogOptions& streams) {
  try {
    return studyRun(command, outputs, out, err, streams);
  } catch (const FatalError& failure) {
    // The account cannot reach standard output (a full disc, a reader gone):
    // the results are written, and the one line says what failed.
    try {
      writeAccountLine(err, std::string("gregorian: ") + failure.what());
    } catch (const std::exception&) {
    }
    return 2;
  }
}

}  // namespace gregorian
