#pragma once
// The input and output of one run: the console, the report log, the keyboard
// and the questions and reports made through them.

#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "driver/ask.h"
#include "driver/dialog.h"
#include "driver/keyboard.h"
#include "format/record.h"
#include "io/output_file.h"
#include "report/figure_report.h"
#include "report/reporters.h"
#include "report/text_report.h"

namespace gregorian {

class Session {
 public:
  Session(std::istream& in, std::ostream& out, std::ostream& err,
          std::filesystem::path workDir, const DialogOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Asker& ask() { return ask_; }
  Reporter& report() { return reporters_; }
  const DialogOptions& options() const { return options_; }

  // With pictures asked for, creates their folder; fatal when it cannot.
  void startPictures();

  // Asks for the report log's name and creates it.
  void openReportLog();

  // Asks for the name of an export file and creates it, to take that name
  // when it is closed complete.
  void createExport(OutputFile& file);

  // The stop message, then the log closed with its contents kept.
  void finish();
  // After a fatal error: what the console has is pushed out and the log
  // closed, keeping whatever was written; a second failure is not reported.
  void closeAfterFailure() noexcept;
  // The one line on standard error that ends a run.
  void reportFatal(const FatalError& failure) noexcept;

 private:
  // The log goes first: once a prompt is on screen, every result before it
  // is already on disk, whenever the program is stopped.
  void flush();
  // Why name may not be written, or nullptr.
  const char* refusal(const std::string& name, bool isExport) const;

  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path workDir_;
  DialogOptions options_;
  OutputFile log_{"report log"};
  std::filesystem::path logPath_;
  std::unique_ptr<FigureReport> figures_;
  // The log's text goes to the file and, with pictures, to their page.
  class LogCopy : public std::streambuf {
   public:
    explicit LogCopy(Session& session) : session_(session) {}

   protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;

   private:
    Session& session_;
  };
  LogCopy logCopy_{*this};
  std::ostream logStream_{&logCopy_};
  Destination console_;
  Destination logLines_;
  Destination errLines_;
  Keyboard keyboard_;
  Asker ask_;
  TextReport text_;
  Reporters reporters_;
};

}  // namespace gregorian
