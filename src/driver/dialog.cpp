#include "driver/dialog.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "driver/session.h"

namespace gregorian {

namespace {

// ": reason" from errno, or nothing when the library left no reason.
std::string reason(int error) {
  return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}

}  // namespace

Session::Session(std::istream& in, std::ostream& out, std::filesystem::path workDir)
    : out_(out),
      workDir_(std::move(workDir)),
      console(out),
      log(logFile_),
      keyboard(in, [this] { flush(); }) {}

// The log goes first: once a prompt is on screen, every result before it is
// already on disk, whenever the program is stopped.
void Session::flush() {
  if (logFile_.is_open()) {
    errno = 0;
    logFile_.flush();
    if (!logFile_) {
      throw FatalError("cannot write the report log (" + logName_ + ")" + reason(errno));
    }
  }
  errno = 0;
  out_.flush();
  if (!out_)
    throw FatalError("cannot write the console (standard output)" + reason(errno));
}

std::string Session::askFileName(std::string_view what) {
  for (;;) {
    console.write("' Enter output file ' $");
    std::string name = keyboard.readName(what);
    if (!name.empty()) return name;
  }
}

std::string Session::askExportName() {
  for (;;) {
    std::string name = askFileName("export file name");
    // Rewriting the open report log from its start would destroy the results
    // it holds, so that one name is refused.
    std::error_code error;
    if (!logFile_.is_open() ||
        !std::filesystem::equivalent(workDir_ / name, workDir_ / logName_, error)) {
      return name;
    }
    console.write("' That file is the report log; choose another name.'");
  }
}

void Session::openForWriting(std::ofstream& file, const std::string& name,
                             std::string_view role) {
  errno = 0;
  file.open(workDir_ / name, std::ios::out | std::ios::trunc);
  if (!file.is_open()) {
    const int error = errno;
    throw FatalError("cannot create the " + std::string(role) + " (" + name + ")" +
                     reason(error));
  }
}

void Session::closeChecked(std::ofstream& file, const std::string& name,
                           std::string_view role) {
  errno = 0;
  file.close();
  if (!file) {
    throw FatalError("cannot write the " + std::string(role) + " (" + name + ")" +
                     reason(errno));
  }
}

bool Session::ask(std::string_view question) {
  console.write(question);
  return NYES(keyboard) == 1;
}

const LengthUnit& Session::askLengthUnit() {
  for (;;) {
    console.write("' Enter length units: 1 in., 2 ft., 3 mm, 4 m ' $");
    std::int32_t code = 0;
    keyboard.readNumbers("length unit", {code});
    if (const LengthUnit* unit = lengthUnitFor(code)) return *unit;
  }
}

void Session::openReportLog(const std::string& name) {
  logName_ = name;
  openForWriting(logFile_, name, "report log");
}

void Session::closeReportLog() {
  if (logFile_.is_open()) closeChecked(logFile_, logName_, "report log");
}

namespace {

// One design: the four typed values, the reports and the optional sections.
// Returns false when the subreflector diameter ends the inner loop.
bool runDesignPass(Session& s, float focalLength, float mainDiameter) {
  GregorianDesign& design = s.state.design;
  s.console.write("' Enter subreflector diameter (.LE. 0 new f/D) ' $");
  float subDiameter = 0.0f;
  s.keyboard.readNumbers("subreflector diameter", {subDiameter});
  if (subDiameter <= 0.0f) return false;
  s.console.write("' Enter effective f/D (or -feed subtended angle) ' $");
  float typed = 0.0f;
  s.keyboard.readNumbers("f/D or feed angle", {typed});

  design.focalLength = focalLength;
  design.mainDiameter = mainDiameter;
  design.subDiameter = subDiameter;
  convertFeedAngle(typed, design);
  writeHeaderBlock(design, s.log);
  computeDesign(design, s.state.profile);
  writeDimensionBlock(design, s.log);
  writeDimensionBlock(design, s.console);

  runMachiningSection(s);
  runExportSections(s);
  runApertureSection(s);
  runSweepSection(s);
  return true;
}

void runSession(Session& s) {
  s.openReportLog(s.askFileName("report log name"));

  for (;;) {
    s.console.write("' Displaced axis Gregorian single offset dimensions'");
    s.console.write("' Enter main reflector focal length (0 terminates) ' $");
    float focalLength = 0.0f;
    s.keyboard.readNumbers("focal length", {focalLength});
    if (focalLength <= 0.0f) break;
    s.console.write("' Enter parabola diameter ' $");
    float mainDiameter = 0.0f;
    s.keyboard.readNumbers("main diameter", {mainDiameter});
    while (runDesignPass(s, focalLength, mainDiameter)) {
    }
  }
  s.console.write("'Stop - Program terminated.'");
  s.closeReportLog();
  s.flush();
}

}  // namespace

int runDialog(std::istream& in, std::ostream& out, std::ostream& err,
              const std::filesystem::path& workDir) {
  Session session(in, out, workDir);
  try {
    runSession(session);
    return 0;
  } catch (const FatalError& failure) {
    // Whatever was computed stays in the log; the console gets what it had.
    out.flush();
    try {
      session.closeReportLog();
    } catch (const FatalError&) {
      // The first failure is the one reported.
    }
    err << "gregorian: " << failure.what() << '\n';
    err.flush();
    return 2;
  }
}

}  // namespace gregorian
