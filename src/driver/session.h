#pragma once
// The state of one run: the program state every section reads and writes,
// the console, the report log and the keyboard.

#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>

#include "driver/keyboard.h"
#include "format/record.h"
#include "geometry/design.h"
#include "geometry/length_unit.h"
#include "geometry/profile.h"
#include "illumination/aperture.h"
#include "pattern/uspace.h"

namespace gregorian {

// Everything the sections compute, kept for the whole run; a design
// overwrites what it computes and nothing is reset between designs.
struct ProgramState {
  GregorianDesign design;
  SubreflectorProfile profile;
  ApertureMap apertureMap;
  ApertureDistribution aperture;
  PatternTable patternTable;
  float patternPeak = kPatternPeakStart;
};

class Session {
 private:
  // Declared first: the destinations and the keyboard refer to them.
  std::ostream& out_;
  std::ofstream logFile_;
  std::string logName_;
  std::filesystem::path workDir_;

 public:
  Session(std::istream& in, std::ostream& out, std::filesystem::path workDir);

  // Flushes the console and the report log; a write that failed is fatal.
  void flush();

  // Writes the prompt and reads a file name, asking again on a blank line.
  std::string askFileName(std::string_view what);
  // The name of an export file; the report log's own file is refused.
  std::string askExportName();
  // Opens a file for writing from its start; fatal when it cannot be created.
  void openForWriting(std::ofstream& file, const std::string& name,
                      std::string_view role);
  // Closes a file, fatal when anything written to it was lost.
  static void closeChecked(std::ofstream& file, const std::string& name,
                           std::string_view role);

  // Writes a question and returns whether it was answered yes.
  bool ask(std::string_view question);
  // Writes the unit prompt until a code 1 to 4 is typed.
  const LengthUnit& askLengthUnit();

  void openReportLog(const std::string& name);
  void closeReportLog();

  ProgramState state;
  Destination console;
  Destination log;
  Keyboard keyboard;
};

// The optional sections of a design pass, in the order the dialog offers them.
void runMachiningSection(Session& session);
void runExportSections(Session& session);
void runApertureSection(Session& session);
void runSweepSection(Session& session);

}  // namespace gregorian
