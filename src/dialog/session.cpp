/*
 * Gathers one run's console, report log, keyboard, questions, export files and reports in a single
 * object, built in member order so each part finds the ones it uses. The keyboard calls flush
 * before every line it reads: the log is written and checked first, then every report, then the
 * console. Text written to the log stream passes through LogTee, which hands it both to the log
 * file and to the reports. start comes before the dialog, openReportLog and createExport during
 * it, and then either finish or closeAfterFailure followed by reportFatal.
 */
#include "dialog/session.h"

#include <cerrno>
#include <utility>

#include "io/fatal_error.h"
#include "io/shown_text.h"
#include "report/outputs.h"

namespace gregorian {

std::vector<std::unique_ptr<Reporter>> optionalReporters(
    const std::filesystem::path& workDir, const DialogOptions& options) {
  std::vector<std::unique_ptr<Reporter>> reports;
  // An output row without a name member, or whose option is unset, adds no report; the rest keep
  // the order of outputRows.
  for (const OutputRow& output : outputRows()) {
    if (output.name == nullptr || !(options.outputs.*output.name)) continue;
    reports.push_back(output.make(workDir / *(options.outputs.*output.name)));
  }
  return reports;
}

Session::Session(std::istream& in, std::ostream& out, std::ostream& err,
                 std::filesystem::path workDir, const DialogOptions& options)
    : options_(options),
      out_(out),
      err_(err),
      files_(workDir,
             {options.standardInput, options.standardOutput, options.standardError}),
      console_(out),
      logLines_(logStream_),
      errLines_(err),
      keyboard_(in, [this] { flush(); }),
      ask_(keyboard_, console_,
           {options.interactive, options.maxTableRows, options.refusalEndsRun}),
      text_({.console = console_, .log = logLines_, .warnings = errLines_},
            options.budgetInputs),
      optional_(optionalReporters(workDir, options)) {
  // A failed write of the log file reaches the writer, not a silent bad bit.
  logStream_.exceptions(std::ios::badbit);
  // The text report is added first, then the optional reports, then those the caller supplied, and
  // each result reaches them in that order.
  reporters_.add(text_);
  for (const std::unique_ptr<Reporter>& report : optional_) reporters_.add(*report);
  for (Reporter* report : options.moreReports) reporters_.add(*report);
}

// The same bytes go to the log file and to every report; the full size is returned, so the ostream
// never sees a short write from here.
std::streamsize Session::LogTee::xsputn(const char* text, std::streamsize size) {
  session_.log_.stream().write(text, size);
  session_.reporters_.logText({text, static_cast<std::size_t>(size)});
  return size;
}

Session::LogTee::int_type Session::LogTee::overflow(int_type c) {
  // An end-of-file value carries no character; not_eof reports success without writing anything.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  // A single character goes through xsputn so that the file and the reports both receive it.
  xsputn(&character, 1);
  return c;
}

void Session::start() { reporters_.start(files_); }

void Session::flush() {
  if (log_.isOpen()) {
    log_.flush();
    // A log whose folder was removed would take every result with it.
    if (!files_.logStillThere(log_)) {
      throw FatalError("lost the report log (" + shownName(log_.name()) +
                       "): its file was removed or replaced");
    }
  }
  reporters_.flush();
  flushConsole();
}

void Session::flushConsole() {
  // errno is cleared first so that systemReason describes this flush's failure rather than an
  // older error.
  errno = 0;
  out_.flush();
  if (!out_)
    throw FatalError("cannot write the console (standard output)" + systemReason(errno));
}

void Session::openReportLog() {
  const std::string name = ask_.fileName("report log name", [this](const std::string& n) {
    return files_.refusal(n, false);
  });
  files_.openLog(log_, name);
  reporters_.logOpened(name);
}

Session::Export Session::createExport() {
  Export created;
  created.name = ask_.fileName("export file name", [this](const std::string& n) {
    return files_.refusal(n, true);
  });
  created.file = files_.createExport(created.name);
  return created;
}

void Session::finish() {
  // Everything pending is pushed out before the stop message, and the console is flushed again at
  // the end so that the message itself is shown or the failure is thrown.
  flush();
  console_.write("'Stop - Program terminated.'");
  log_.close();
  reporters_.finish(SessionEnd::Completed);
  flushConsole();
}

void Session::closeAfterFailure() noexcept {
  // The first failure is the one reported; a console that fails as well
  // (a terminal gone) must not keep the log from its last results.
  try {
    // Each step has its own try so that a failure in one does not skip the steps after it.
    out_.flush();
  } catch (const std::exception&) {
  }
  try {
    log_.close();
  } catch (const std::exception&) {
  }
  try {
    reporters_.finish(SessionEnd::Failed);
  } catch (const std::exception&) {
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
