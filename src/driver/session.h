#pragma once
// The input and output of one run: the console, the report log, the keyboard
// and the questions and reports made through them.

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "driver/ask.h"
#include "driver/keyboard.h"
#include "format/record.h"
#include "io/output_file.h"
#include "report/text_report.h"

namespace gregorian {

class Session {
 public:
  Session(std::istream& in, std::ostream& out, std::filesystem::path workDir,
          bool interactive);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Asker& ask() { return ask_; }
  Reporter& report() { return text_; }

  // Asks for the report log's name and creates it.
  void openReportLog();

  // The name of an export file: the report log's own file is refused, since
  // writing it from its start would destroy the results it holds.
  std::string askExportName();
  // Creates an export file in the working folder.
  void createExport(OutputFile& file, const std::string& name);

  // The stop message, then the log closed with its contents kept.
  void finish();
  // After a fatal error: what the console has is pushed out and the log
  // closed, keeping whatever was written; a second failure is not reported.
  void closeAfterFailure() noexcept;

 private:
  // The log goes first: once a prompt is on screen, every result before it
  // is already on disk, whenever the program is stopped.
  void flush();

  std::ostream& out_;
  std::filesystem::path workDir_;
  OutputFile log_{"report log"};
  Destination console_;
  Destination logLines_;
  Keyboard keyboard_;
  Asker ask_;
  TextReport text_;
};

}  // namespace gregorian
