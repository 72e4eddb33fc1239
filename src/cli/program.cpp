/*
 * Starts the program from a shell by parsing the arguments into one action and running it. Help,
 * version and refusal texts are written line by line through the record writer. Help and version
 * give 0, or 2 when writing them throws a FatalError; a refusal goes to err with 2; a study or the
 * dialog returns its own status. optionsOfStandardStreams records whether input is typed at a
 * terminal and which files stand behind the standard streams, so the dialog can refuse them as
 * names.
 */
#include "cli/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "cli/options.h"
#include "format/record.h"
#include "io/fatal_error.h"
#include "study_runs/run_study.h"

namespace gregorian {

namespace {

// Each line of text through the record writer.
void writeLines(std::ostream& stream, std::string_view text) {
  Destination out(stream);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    writeTextLine(out, text.substr(0, end));
    // Without a further newline the rest is the last line, so "a\n\nb" writes "a", "" and "b",
    // while a text ending in "\n" adds no empty line after it.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  stream.flush();
}

bool regularFileOf(int fd, FileIdentity& identity) {
  struct stat s {};
  // A terminal, pipe or device gives false and leaves identity as it was.
  if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) return false;
  identity = {s.st_dev, s.st_ino};
  return true;
}

}  // namespace

DialogOptions optionsOfStandardStreams() {
  DialogOptions streams;
  streams.interactive = isatty(STDIN_FILENO) == 1;
  FileIdentity identity;
  // Standard input uses identityOfDescriptor rather than the regular-file test; identity is
  // reused, and each optional copies it only when its own lookup succeeds.
  if (identityOfDescriptor(STDIN_FILENO, identity)) streams.standardInput = identity;
  if (regularFileOf(STDOUT_FILENO, identity)) streams.standardOutput = identity;
  if (regularFileOf(STDERR_FILENO, identity)) streams.standardError = identity;
  return streams;
}

int runProgram(std::span<const char* const> arguments, std::istream& in,
               std::ostream& out, std::ostream& err, const DialogOptions& streams) {
  const ProgramOptions options = parseProgramOptions(arguments);
  switch (options.action) {
    case ProgramOptions::Action::Help:
    case ProgramOptions::Action::Version:
      try {
        writeLines(out, options.message);
      } catch (const FatalError& failure) {
        writeLines(err, std::string("gregorian: ") + failure.what());
        return 2;
      }
      return 0;
    case ProgramOptions::Action::Refused:
      writeLines(err, options.message);
      return 2;
    case ProgramOptions::Action::Study:
      return runStudy(options.study, options.outputs, out, err, streams);
    case ProgramOptions::Action::Dialog:
      break;
  }
  // The dialog gets the stream facts with the parsed output options and an empty work directory.
  DialogOptions dialog = streams;
  dialog.outputs = options.outputs;
  return runDialog(in, out, err, {}, dialog);
}

}  // namespace gregorian
