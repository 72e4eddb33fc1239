/*
 * Builds one run's input and output around the caller's streams. Console, log and standard error
 * each get a Destination, and the log writes through a streambuf that also copies its text to the
 * figure report once pictures have started. The keyboard is handed flush, and every typed file
 * name passes through refusal before it is opened. A run ends with finish or, after a fatal error,
 * with closeAfterFailure and reportFatal.
 */
#include "driver/session.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "io/fatal_error.h"
#include "io/shown_text.h"

namespace gregorian {

Session::Session(std::istream& in, std::ostream& out, std::ostream& err,
                 std::filesystem::path workDir, const DialogOptions& options)
    : out_(out),
      err_(err),
      workDir_(std::move(workDir)),
      options_(options),
      console_(out),
      logLines_(logStream_),
      errLines_(err),
      keyboard_(in, [this] { flush(); }),
      ask_(keyboard_, console_, options.interactive, options.maxTableRows),
      text_({.console = console_, .log = logLines_, .warnings = errLines_}) {
  // A failed write of the log file reaches the writer, not a silent bad bit.
  logStream_.exceptions(std::ios::badbit);
  // Only the text report is registered here. The figure report joins in startPictures, so reports
  // made before that reach the text report alone.
  reporters_.add(text_);
}

std::streamsize Session::LogCopy::xsputn(const char* text, std::streamsize size) {
  session_.log_.stream().write(text, size);
  // Before startPictures, figures_ is null and the log text goes only to the file.
  if (session_.figures_) {
    session_.figures_->logText({text, static_cast<std::size_t>(size)});
  }
  return size;
}

Session::LogCopy::int_type Session::LogCopy::overflow(int_type c) {
  // EOF is no character: success is returned and nothing is written.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  xsputn(&character, 1);
  return c;
}

void Session::startPictures() {
  if (!options_.plotsFolder) return;
  figures_ = std::make_unique<FigureReport>(workDir_ / *options_.plotsFolder);
  reporters_.add(*figures_);
}

void Session::flush() {
  if (log_.isOpen()) {
    log_.flush();
    // A log whose folder was removed would take every result with it.
    if (!log_.stillAt(logPath_)) {
      throw FatalError("lost the report log (" + shownName(log_.name()) +
                       "): its file was removed or replaced");
    }
  }
  // errno is cleared so that systemReason names the cause of this flush and not a value left from
  // an earlier call.
  errno = 0;
  out_.flush();
  if (!out_)
    throw FatalError("cannot write the console (standard output)" + systemReason(errno));
}

const char* Session::refusal(const std::string& name, bool isExport) const {
  if (name.find('\0') != std::string::npos) {
    return "' A file name cannot hold a NUL character; choose another name.'";
  }
  const std::filesystem::path path = workDir_ / name;
  FileIdentity identity;
  // When no identity can be taken for the path, the name is allowed.
  if (!identityOfPath(path, identity)) return nullptr;
  if (options_.standardInput && identity == *options_.standardInput) {
    return "' That file is the program''s input; choose another name.'";
  }
  if (options_.standardOutput && identity == *options_.standardOutput) {
    return "' That file is the program''s output; choose another name.'";
  }
  // Rewriting the open report log from its start would destroy the results
  // it holds.
  if (isExport && log_.stillAt(path)) {
    return "' That file is the report log; choose another name.'";
  }
  return nullptr;
}

void Session::openReportLog() {
  const std::string name = ask_.fileName(
      "report log name", [this](const std::string& n) { return refusal(n, false); });
  logPath_ = workDir_ / name;
  log_.open(logPath_, name, OutputFile::Mode::InPlace);
}

void Session::createExport(OutputFile& file) {
  const std::string name = ask_.fileName(
      "export file name", [this](const std::string& n) { return refusal(n, true); });
  file.open(workDir_ / name, name, OutputFile::Mode::ReplaceWhenComplete);
}

void Session::finish() {
  flush();
  console_.write("'Stop - Program terminated.'");
  log_.close();
  if (figures_) figures_->writePage();
  // The first flush ran before the stop message, so this second flush is what pushes that message
  // out.
  flush();
}

void Session::closeAfterFailure() noexcept {
  // A throw from out_.flush skips the log close and the page. The catch keeps the noexcept
  // promise.
  try {
    out_.flush();
    log_.close();
    if (figures_) figures_->writePage();
  } catch (const std::exception&) {
    // The first failure is the one reported.
  }
}

void Session::reportFatal(const FatalError& failure) noexcept {
  try {
    writeTextLine(errLines_, std::string("gregorian: ") + failure.what());
    err_.flush();
  } catch (const std::exception&) {
    // Nothing is left to report it to.
  }
}

}  // namespace gregorian
