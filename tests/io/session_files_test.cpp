// The pictures of a session never take the place of a file the user keeps:
// the report log, the answers, the console's and the warnings' files, and
// the exports of the session, under any of their names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/output_file.h"
#include "support/reference_pass.h"

namespace gregorian {
namespace session_files_test {

namespace fs = std::filesystem;

FileIdentity identityOf(const fs::path& path) {
  FileIdentity identity;
  EXPECT_TRUE(identityOfPath(path, identity)) << path;
  return identity;
}

// A log or export name that a report will write (a picture, its numbers, the
// page, the results file), in its folder or through a link, is refused and
// asked again; the session's results are those of the reference pass.
TEST_F(DialogTest, NamesAReportWillWriteAreRefused) {
  struct Case {
    const char* label;
    const char* plots;
    const char* json;
    std::size_t line;
    std::string typed;
    const char* link;    // a link made before the name is typed, or none
    const char* target;  // where it points
  };
  const Case kCases[] = {
      {"log as the page", ".", nullptr, kLogName, "index.html", nullptr, nullptr},
      {"log as a design picture", ".", nullptr, kLogName, "01-design.svg", nullptr,
       nullptr},
      {"log as a design's numbers", ".", nullptr, kLogName, "01-design.csv", nullptr,
       nullptr},
      {"log as an aperture's numbers", ".", nullptr, kLogName, "02-aperture.csv", nullptr,
       nullptr},
      {"log as the page of a folder", "pics", nullptr, kLogName, "pics/index.html",
       nullptr, nullptr},
      {"log through a link to the page", "pics", nullptr, kLogName, "page.html",
       "page.html", "pics/index.html"},
      {"log where the page's link points", "pics", nullptr, kLogName, "linked.log",
       "pics/index.html", "../linked.log"},
      {"log where a picture's link to a file points", "pics", nullptr, kLogName,
       "kept.log", "pics/07-pattern-angular.svg", "../kept.log"},
      {"export as an aperture's numbers", "pics", nullptr, kTicraSubName,
       "pics/02-aperture.csv", nullptr, nullptr},
      {"export through a link to a picture", "pics", nullptr, kChampSubName, "sweep.svg",
       "sweep.svg", "pics/05-sweep-level.svg"},
      {"log as the results file", nullptr, "results.json", kLogName, "results.json",
       nullptr, nullptr},
      {"export through a link to the results file", nullptr, "results.json",
       kTicraSubName, "results.tab", "results.tab", "results.json"},
  };
  const SessionRun& ref = reference();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::string refusal = std::string(" The ") +
                                (c.plots ? "pictures" : "results file") +
                                " would replace that file; choose another name.\n";
    SessionSetup setup;
    setup.logName = "report.log";
    if (c.plots) setup.options.outputs.plotsFolder = c.plots;
    if (c.json) setup.options.outputs.jsonFile = c.json;
    setup.atWait = [&](std::size_t k) {
      if (k != 0 || c.link == nullptr) return;
      fs::create_symlink(c.target, folder_.path() / c.link);
      if (std::string(c.target) == "../kept.log") {
        std::ofstream(folder_.path() / "kept.log") << "kept\n";
      }
    };
    const SessionRun s = runSession(insertedBefore(c.line, c.typed), folder_, setup);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.log, ref.log);
    const std::size_t at = ref.consoleAtWait[c.line].size();
    EXPECT_EQ(s.console, ref.console.substr(0, at) + refusal + " Enter output file " +
                             ref.console.substr(at));
    const std::string written =
        readFile(folder_.path() / (c.plots ? fs::path(c.plots) / "index.html" : c.json));
    EXPECT_TRUE(written.starts_with(c.plots ? "<!DOCTYPE html>" : "{\"type\":\"start\""))
        << written.substr(0, 200);
  }
}

// Answers written in advance (a study's) cannot be asked again: a name the
// dialog refuses ends the run naming it and why, and the next line (here
// the focal length) is never taken for a name.
TEST_F(DialogTest, ARefusedNameEndsARunOfAnswersWrittenInAdvance) {
  SessionSetup setup;
  setup.logName = "index.html";
  setup.options.outputs.plotsFolder = ".";
  setup.options.refusalEndsRun = true;
  const SessionRun s =
      runSession({"index.html", "540", "1800", "0", "0"}, folder_, setup);
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.err,
            "gregorian: cannot take \"index.html\" as the report log name: the pictures "
            "would replace that file\n");
  EXPECT_EQ(s.consoleAtWait.size(), 1u) << "a second line was read";
  EXPECT_FALSE(fs::exists(folder_.path() / "540"));
}

// Standard input, output or error that is already a file the pictures would
// take ends the run at its start, before a word is written, naming it.
TEST_F(DialogTest, StandardFilesThePicturesTakeEndTheRunAtItsStart) {
  ScratchFolder streams;
  const fs::path pics = streams.path() / "pics";
  fs::create_directory(pics);
  std::ofstream(pics / "index.html") << "the answers\n";
  std::ofstream(pics / "01-design.svg") << "the console\n";
  std::ofstream(streams.path() / "err.txt") << "the warnings\n";
  fs::create_symlink("../err.txt", pics / "03-pattern-uspace.csv");
  struct Case {
    const char* label;
    std::optional<FileIdentity> DialogOptions::*stream;
    fs::path file;
    std::string said;
  };
  const Case kCases[] = {
      {"answers as the page", &DialogOptions::standardInput, pics / "index.html",
       "standard input is a file the pictures would replace (" +
           (pics / "index.html").string() + ")"},
      {"console as a picture", &DialogOptions::standardOutput, pics / "01-design.svg",
       "standard output is a file the pictures would replace (" +
           (pics / "01-design.svg").string() + ")"},
      {"warnings behind a picture's link", &DialogOptions::standardError,
       streams.path() / "err.txt",
       "standard error is a file the pictures would replace (" +
           (pics / "03-pattern-uspace.csv").string() + ")"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::string before = readFile(c.file);
    SessionSetup setup;
    setup.options.outputs.plotsFolder = pics;
    setup.options.*c.stream = identityOf(c.file);
    const SessionRun s = runSession(kPass, folder_, setup);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err, "gregorian: " + c.said + "\n");
    EXPECT_EQ(s.console, "");
    EXPECT_TRUE(s.consoleAtWait.empty()) << "a question was asked";
    EXPECT_EQ(readFile(c.file), before);
    EXPECT_TRUE(fs::is_empty(folder_.path()));
  }
}

// The results file and the pictures never write one file: a results file
// named as a picture or the page, or through a link, ends the run at its
// start, before a question, and no file of the session is written.
TEST_F(DialogTest, TheResultsFileIsNoFileThePicturesWrite) {
  // The session's folder is emptied at its start: the link lives outside.
  ScratchFolder outside;
  const fs::path linked = outside.path() / "linked.jsonl";
  fs::create_symlink(folder_.path() / "pics" / "04-pattern-angular.csv", linked);
  for (const fs::path& json :
       {fs::path("pics/index.html"), fs::path("pics/01-design.svg"), linked}) {
    SCOPED_TRACE(json);
    SessionSetup setup;
    setup.options.outputs.plotsFolder = "pics";
    setup.options.outputs.jsonFile = json;
    const SessionRun s = runSession(kPass, folder_, setup);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err, "gregorian: the results file (" + (folder_.path() / json).string() +
                         ") is a file the pictures would replace\n");
    EXPECT_TRUE(s.consoleAtWait.empty()) << "a question was asked";
    EXPECT_FALSE(fs::exists(folder_.path() / "pics" / "index.html"));
    EXPECT_FALSE(fs::exists(folder_.path() / json));
  }
}

// A file the session keeps that a picture's name leads to only once the
// session runs (a link made meanwhile) ends the run when that picture is
// written, naming both files; the kept file is as it was.
TEST_F(DialogTest, APictureThatWouldReplaceAKeptFileEndsTheRunNamingBoth) {
  ScratchFolder streams;
  const fs::path answers = streams.path() / "answers.txt";
  std::ofstream(answers) << "the answers\n";
  struct Case {
    const char* label;
    fs::path kept;  // in the session's folder when relative
    bool hardLink;
    std::string named;
  };
  const Case kCases[] = {
      {"a link to the log", "report.log", false, "the report log (report.log)"},
      {"a second name of the log", "report.log", true, "the report log (report.log)"},
      {"a link to an export", "sub.tab", false, "the export file (sub.tab)"},
      {"a link to the answers", answers, false, "the program's input (standard input)"},
  };
  const fs::path picture = folder_.path() / "pics" / "02-aperture.csv";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    SessionSetup setup;
    setup.options.outputs.plotsFolder = "pics";
    setup.options.standardInput = identityOf(answers);
    const fs::path kept = folder_.path() / c.kept;
    setup.atWait = [&](std::size_t k) {
      if (k != kFeed) return;
      if (c.hardLink) {
        fs::create_hard_link(kept, picture);
      } else {
        fs::create_symlink(kept, picture);
      }
    };
    const SessionRun s = runSession(kPass, folder_, setup);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err, "gregorian: cannot write the picture data file (" +
                         picture.string() + "): that file is " + c.named + "\n");
    // The log holds the feed's results, and nothing else took its place.
    EXPECT_EQ(reference().log.compare(0, s.log.size(), s.log), 0);
    EXPECT_GT(s.log.size(), reference().logAtWait[kFeed].size());
    EXPECT_EQ(readFile(folder_.path() / "sub.tab"), referenceFiles()[0].second);
    EXPECT_EQ(readFile(answers), "the answers\n");
  }
}

// A pictures folder that is a link to a missing folder is said to be one.
TEST_F(DialogTest, APicturesFolderLinkedToNothingIsSaidToBeALink) {
  ScratchFolder elsewhere;
  const fs::path link = elsewhere.path() / "pics";
  fs::create_symlink("missing", link);
  struct Case {
    const char* label;
    fs::path plots;
    std::string reason;
  };
  const Case kCases[] = {
      {"the folder", link, "it is a symbolic link to a missing folder"},
      {"a folder above it", link / "session",
       link.string() + " is a symbolic link to a missing folder"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    SessionSetup setup;
    setup.options.outputs.plotsFolder = c.plots;
    const SessionRun s = runSession(kPass, folder_, setup);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err, "gregorian: cannot create the pictures folder (" + c.plots.string() +
                         "): " + c.reason + "\n");
  }
}

}  // namespace session_files_test
}  // namespace gregorian
