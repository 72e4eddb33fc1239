// A run's file plan: an output that is an input or another output under any
// name (a symbolic or hard link, a file not made yet), or a name the
// pictures take, is refused with both files and their places; an output that
// cannot be created is found before the run.

#include "io/file_plan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/session_runner.h"

namespace gregorian {
namespace file_plan_test {

namespace fs = std::filesystem;

void writeFile(const fs::path& path) { std::ofstream(path) << "kept\n"; }

bool pictureName(std::string_view name) {
  return name == "index.html" || name.ends_with(".svg");
}

class FilePlanTest : public testing::Test {
 protected:
  // A file of the folder; placed where given is not empty.
  PlannedFile file(const std::string& name, const std::string& role,
                   const std::string& given = "", FileUse use = FileUse::Write) const {
    return {folder_.path() / name, name, role, given, !given.empty(), use};
  }
  PlannedFolder pictures(const std::string& name, bool madeFirst = false) const {
    PlannedFolder folder;
    folder.path = folder_.path() / name;
    folder.role = "pictures folder";
    folder.filesRole = "picture";
    folder.given = "--plots";
    folder.files = pictureName;
    folder.subfolders = [](std::string_view n) { return n.starts_with("design-"); };
    folder.filesInSubfolders = pictureName;
    folder.madeFirst = madeFirst;
    return folder;
  }
  FileIdentity identity(const std::string& name) const {
    FileIdentity found;
    EXPECT_TRUE(identityOfPath(folder_.path() / name, found));
    return found;
  }
  // The clash's line with the folder's path shown as F/.
  std::string clashOf(const FilePlan& plan) const {
    const std::optional<PlanRefusal> refusal = plan.clash();
    if (!refusal) return "";
    std::string line = refusal->line();
    const std::string prefix = folder_.path().string() + "/";
    for (std::size_t at = 0; (at = line.find(prefix, at)) != std::string::npos;)
      line.replace(at, prefix.size(), "F/");
    return line;
  }

  ScratchFolder folder_;
};

// Files compared by what they are, not by how they are named: the same name,
// a symbolic link (also to a file not made yet), a hard link, a path through
// a folder still to be made.
TEST_F(FilePlanTest, AnOutputThatIsAnInputOrAnotherOutputUnderAnyName) {
  struct Case {
    const char* label;
    std::function<void(const fs::path& folder)> prepare;
    const char* first;   // read: s.toml, given on the command line
    const char* second;  // written, given at "s.toml:2:7"
    const char* expected;
  };
  const Case kCases[] = {
      {"the same name",
       {},
       "s.toml",
       "./s.toml",
       "s.toml:2:7: the report log \"./s.toml\" is the same file as the study file "
       "\"s.toml\""},
      {"a symbolic link",
       [](const fs::path& f) { fs::create_symlink("s.toml", f / "l"); }, "s.toml", "l",
       "s.toml:2:7: the report log \"l\" is the same file as the study file \"s.toml\""},
      {"a hard link",
       [](const fs::path& f) { fs::create_hard_link(f / "s.toml", f / "h"); }, "s.toml",
       "h",
       "s.toml:2:7: the report log \"h\" is the same file as the study file \"s.toml\""},
      {"a link to a file not made yet",
       [](const fs::path& f) { fs::create_symlink("new.csv", f / "l.csv"); }, "new.csv",
       "l.csv",
       "s.toml:2:7: the report log \"l.csv\" is the same file as the study file "
       "\"new.csv\""},
      {"a folder not made yet",
       {},
       "new/x.csv",
       "new/../new/x.csv",
       "s.toml:2:7: the report log \"new/../new/x.csv\" is the same file as the study "
       "file \"new/x.csv\""},
      {"two names of two files", {}, "s.toml", "s.log", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    folder_.empty();
    writeFile(folder_.path() / "s.toml");
    if (c.prepare) c.prepare(folder_.path());
    FilePlan plan;
    plan.add(file(c.first, "study file", "", FileUse::Read));
    plan.add(file(c.second, "report log", "s.toml:2:7"));
    EXPECT_EQ(clashOf(plan), c.expected);
  }
}

// The line stands at the name the user wrote, the later of two; a file read
// twice is no clash, two written are.
TEST_F(FilePlanTest, TheRefusalStandsWhereANameWasWritten) {
  writeFile(folder_.path() / "horn.csv");
  FilePlan read;
  read.add(file("horn.csv", "measured pattern", "s.toml:9:10", FileUse::Read));
  read.add(file("horn.csv", "measured pattern", "s.toml:12:10", FileUse::Read));
  EXPECT_EQ(clashOf(read), "");

  FilePlan results = read;
  PlannedFile table = file("horn.csv", "results table", "F/horn.toml");
  table.placed = false;  // named after the study file
  results.add(table);
  EXPECT_EQ(clashOf(results),
            "s.toml:9:10: the measured pattern \"horn.csv\" is the same file as the "
            "results table \"horn.csv\" (F/horn.toml)");

  FilePlan exports;
  exports.add(file("sub.tab", "export file", "s.toml:8:31"));
  exports.add(file("sub.tab", "export file", "argument 2 (main_table.file=\"sub.tab\")"));
  EXPECT_EQ(
      clashOf(exports),
      "argument 2 (main_table.file=\"sub.tab\"): the export file \"sub.tab\" is the "
      "same file as the export file \"sub.tab\" (s.toml:8:31)");
}

// The program's standard streams: none may be written over, its output and
// its error output may be one file, and its input may be read as a study.
TEST_F(FilePlanTest, TheStandardStreamsAreFilesOfTheRun) {
  writeFile(folder_.path() / "out.txt");
  writeFile(folder_.path() / "in.txt");
  const PlannedStream input{identity("in.txt"), "program's input", "standard input"};
  const PlannedStream output{identity("out.txt"), "program's output", "standard output",
                             FileUse::Write};
  const PlannedStream error{identity("out.txt"), "program's error output",
                            "standard error", FileUse::Write};
  FilePlan plan;
  plan.add(input);
  plan.add(output);
  plan.add(error);
  plan.add(file("in.txt", "study file", "", FileUse::Read));
  EXPECT_EQ(clashOf(plan), "");

  FilePlan log = plan;
  log.add(file("out.txt", "report log", "s.toml:1:7"));
  EXPECT_EQ(clashOf(log),
            "s.toml:1:7: the report log \"out.txt\" is the same file as the program's "
            "output (standard output)");

  FilePlan readOutput = plan;
  readOutput.add(file("out.txt", "measured pattern", "s.toml:9:10", FileUse::Read));
  EXPECT_EQ(clashOf(readOutput),
            "s.toml:9:10: the measured pattern \"out.txt\" is the same file as the "
            "program's output (standard output)");

  FilePlan page = plan;
  fs::create_directory(folder_.path() / "pics");
  fs::create_symlink("../in.txt", folder_.path() / "pics" / "index.html");
  page.add(pictures("pics"));
  EXPECT_EQ(
      clashOf(page),
      "--plots: the picture \"F/pics/index.html\" is the same file as the program's "
      "input (standard input)");
}

// The names the pictures take in their folder and its subfolders: given to
// another file, reached through a link to them, or already a link to
// another file of the run.
TEST_F(FilePlanTest, NamesThePicturesTakeAreTheirs) {
  struct Case {
    const char* label;
    std::function<void(const fs::path& folder)> prepare;
    const char* log;
    const char* expected;
  };
  const auto folderLink = [](const fs::path& f) {
    fs::create_directory(f / "real");
    fs::create_directory_symlink("real", f / "pics");
  };
  const Case kCases[] = {
      {"the page, its folder not made yet",
       {},
       "pics/index.html",
       "s.toml:1:7: the report log \"pics/index.html\" is the same file as the picture "
       "\"F/pics/index.html\" (--plots)"},
      {"a picture of a subfolder",
       {},
       "pics/design-2/01-design.svg",
       "s.toml:1:7: the report log \"pics/design-2/01-design.svg\" is the same file as "
       "the picture \"F/pics/design-2/01-design.svg\" (--plots)"},
      {"through the folder's link", folderLink, "real/index.html",
       "s.toml:1:7: the report log \"real/index.html\" is the same file as the picture "
       "\"F/pics/index.html\" (--plots)"},
      {"through a link to the page",
       [](const fs::path& f) { fs::create_symlink("pics/index.html", f / "page.html"); },
       "page.html",
       "s.toml:1:7: the report log \"page.html\" is the same file as the picture "
       "\"F/pics/index.html\" (--plots)"},
      {"the page is a link to the log",
       [](const fs::path& f) {
         fs::create_directory(f / "pics");
         fs::create_symlink("../kept.log", f / "pics" / "index.html");
       },
       "kept.log",
       "s.toml:1:7: the report log \"kept.log\" is the same file as the picture "
       "\"F/pics/index.html\" (--plots)"},
      {"the pictures folder itself",
       {},
       "pics",
       "s.toml:1:7: the report log \"pics\" is the same file as the pictures folder "
       "\"F/pics\" (--plots)"},
      {"another name in the folder", {}, "pics/notes.txt", ""},
      {"a picture's name in another folder", {}, "index.html", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    folder_.empty();
    if (c.prepare) c.prepare(folder_.path());
    FilePlan plan;
    plan.add(file(c.log, "report log", "s.toml:1:7"));
    plan.add(pictures("pics"));
    EXPECT_EQ(clashOf(plan), c.expected);
  }
}

// What cannot be created is found before the run: a missing folder (unless
// the run makes it first), a folder in the way of a file, a file in the way
// of a folder.
TEST_F(FilePlanTest, OutputsThatCannotBeCreated) {
  writeFile(folder_.path() / "file");
  fs::create_directory(folder_.path() / "folder");
  fs::create_symlink("missing", folder_.path() / "dangling");
  struct Case {
    const char* label;
    const char* log;
    const char* pictures;
    bool madeFirst;
    const char* expected;
  };
  const Case kCases[] = {
      {"a log in a missing folder", "nope/x.log", nullptr, false,
       "s.toml:1:7: cannot create the report log (nope/x.log): No such file or "
       "directory"},
      {"a log in a file", "file/x.log", nullptr, false,
       "s.toml:1:7: cannot create the report log (file/x.log): Not a directory"},
      {"a log that is a folder", "folder", nullptr, false,
       "s.toml:1:7: cannot create the report log (folder): Is a directory"},
      {"pictures in a file", "x.log", "file", false,
       "gregorian: cannot create the pictures folder (F/file): Not a directory"},
      {"pictures below a file", "x.log", "file/pics", false,
       "gregorian: cannot create the pictures folder (F/file/pics): Not a directory"},
      {"pictures through a dangling link", "x.log", "dangling", false,
       "gregorian: cannot create the pictures folder (F/dangling): it is a symbolic link "
       "to a missing folder"},
      {"a log in a pictures folder made first", "pics/x.log", "pics", true, ""},
      {"a log in a pictures folder made later", "pics/x.log", "pics", false,
       "s.toml:1:7: cannot create the report log (pics/x.log): No such file or "
       "directory"},
      {"a log written over", "file", "folder", false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    FilePlan plan;
    plan.add(file(c.log, "report log", "s.toml:1:7"));
    if (c.pictures) plan.add(pictures(c.pictures, c.madeFirst));
    const std::optional<PlanRefusal> refusal = plan.uncreatable();
    std::string line = refusal ? refusal->line() : "";
    const std::string prefix = folder_.path().string() + "/";
    if (const std::size_t at = line.find(prefix); at != std::string::npos)
      line.replace(at, prefix.size(), "F/");
    EXPECT_EQ(line, c.expected);
  }
}

}  // namespace file_plan_test
}  // namespace gregorian
