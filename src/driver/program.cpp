/*
 * Turns the command line into one of five outcomes. Help or version text goes to out with status
 * 0, and a refusal goes to err with status 2. A study is handed to runStudy. The dialog gets a
 * copy of the caller's options, with the parsed plots folder, JSON file and budget laid over it.
 */
#include "driver/program.h"

#include <string>
#include <string_view>

#include "driver/options.h"
#include "driver/study_run.h"
#include "format/record.h"

namespace gregorian {

namespace {

// Each line of text through the record writer.
void writeLines(std::ostream& stream, std::string_view text) {
  Destination out(stream);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    writeTextLine(out, text.substr(0, end));
    // With no newline left, end is npos, so the whole rest is written and dropped, which ends the
    // loop. For "a\n", "a" is written and the view then empties, so a trailing newline adds no
    // blank line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  stream.flush();
}

}  // namespace

int runProgram(std::span<const char* const> arguments, std::istream& in,
               std::ostream& out, std::ostream& err, const DialogOptions& streams) {
  const ProgramOptions options = parseProgramOptions(arguments);
  switch (options.action) {
    case ProgramOptions::Action::Help:
    case ProgramOptions::Action::Version:
      writeLines(out, options.message);
      return 0;
    case ProgramOptions::Action::Refused:
      writeLines(err, options.message);
      return 2;
    case ProgramOptions::Action::Study:
      return runStudy(options, out, err, streams);
    case ProgramOptions::Action::Dialog:
      break;
  }
  // The caller's options are copied, not changed. A plots folder or JSON file that was not parsed
  // keeps the caller's value, but the budget is always replaced.
  DialogOptions dialog = streams;
  if (options.plotsFolder) dialog.plotsFolder = *options.plotsFolder;
  if (options.jsonFile) dialog.jsonFile = *options.jsonFile;
  dialog.budget = options.budget;
  return runDialog(in, out, err, {}, dialog);
}

}  // namespace gregorian
