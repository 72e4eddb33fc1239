#include "driver/session.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "io/fatal_error.h"

namespace gregorian {

Session::Session(std::istream& in, std::ostream& out, std::filesystem::path workDir,
                 bool interactive)
    : out_(out),
      workDir_(std::move(workDir)),
      console_(out),
      logLines_(log_.stream()),
      keyboard_(in, [this] { flush(); }),
      ask_(keyboard_, console_, interactive),
      text_({console_, logLines_}) {}

void Session::flush() {
  log_.flush();
  errno = 0;
  out_.flush();
  if (!out_)
    throw FatalError("cannot write the console (standard output)" + systemReason(errno));
}

void Session::openReportLog() {
  const std::string name = ask_.fileName("report log name");
  log_.open(workDir_ / name, name);
}

std::string Session::askExportName() {
  return ask_.fileName(
      "export file name", [this](const std::string& name) -> const char* {
        std::error_code error;
        if (log_.isOpen() &&
            std::filesystem::equivalent(workDir_ / name, workDir_ / log_.name(), error)) {
          return "' That file is the report log; choose another name.'";
        }
        return nullptr;
      });
}

void Session::createExport(OutputFile& file, const std::string& name) {
  file.open(workDir_ / name, name);
}

void Session::finish() {
  console_.write("'Stop - Program terminated.'");
  log_.close();
  flush();
}

void Session::closeAfterFailure() noexcept {
  out_.flush();
  try {
    log_.close();
  } catch (const FatalError&) {
    // The first failure is the one reported.
  }
}

}  // namespace gregorian
