#pragma once
// The input and output of one run: the console, the report log, the keyboard
// and the questions asked through them, the files written, and the reports
// that the options ask for.

#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dialog/ask.h"
#include "dialog/dialog.h"
#include "dialog/keyboard.h"
#include "format/record.h"
#include "io/output_file.h"
#include "io/session_files.h"
#include "report/reporters.h"
#include "report/text_report.h"

namespace gregorian {

// The reports that the options ask for besides the text of the console and
// the log, in the order they receive each result.
std::vector<std::unique_ptr<Reporter>> optionalReporters(
    const std::filesystem::path& workDir, const DialogOptions& options);

class Session {
 public:
  Session(std::istream& in, std::ostream& out, std::ostream& err,
          std::filesystem::path workDir, const DialogOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Asker& ask() { return ask_; }
  Reporter& report() { return reporters_; }
  const DialogOptions& options() const { return options_; }

  // Starts every report; fatal when one cannot open what it writes.
  void start();

  // Asks for the report log's name and creates it.
  void openReportLog();

  // An export file written whole: its name as typed, and the file that takes
  // that name when committed.
  struct Export {
    std::string name;
    std::unique_ptr<ReportFile> file;
  };
  // Asks for the name of an export file and creates it.
  Export createExport();

  // The stop message, then the log closed with its contents kept and every
  // report finished.
  void finish();
  // After a fatal error: what the console has is pushed out, the log closed
  // keeping whatever was written and every report finished; a second
  // failure is not reported.
  void closeAfterFailure() noexcept;
  // The one line on standard error that ends a run.
  void reportFatal(const FatalError& failure) noexcept;

 private:
  // The log goes first: once a prompt is on screen, every result before it
  // is already on disk, whenever the program is stopped.
  void flush();
  void flushConsole();

  DialogOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  SessionFiles files_;
  OutputFile log_{"report log"};
  // The log's text goes to its file and to every report that shows it.
  class LogTee : public std::streambuf {
   public:
    explicit LogTee(Session& session) : session_(session) {}

   protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;

   private:
    Session& session_;
  };
  LogTee logTee_{*this};
  std::ostream logStream_{&logTee_};
  Destination console_;
  Destination logLines_;
  Destination errLines_;
  Keyboard keyboard_;
  Asker ask_;
  TextReport text_;
  std::vector<std::unique_ptr<Reporter>> optional_;
  Reporters reporters_;
};

}  // namespace gregorian
