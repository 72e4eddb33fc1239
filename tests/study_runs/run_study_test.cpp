// gregorian study: the study file run as a user runs it, from the command
// line's arguments to the files it leaves.

#include "study_runs/run_study.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program.h"
#include "support/child_process.h"
#include "support/session_runner.h"
#include "support/study_texts.h"

namespace gregorian {
namespace run_study_test {

namespace fs = std::filesystem;

// Binary mode keeps the text byte for byte, with no newline translation. The unnamed stream is
// destroyed at the end of the statement, which flushes and closes the file before any later line
// reads it. A failed write is not reported.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every entry of a folder by name, with its content (a folder's marked as
// such).
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  // A std::map keyed by file name makes two folders compare equal whatever order
  // directory_iterator yields. A subfolder is only marked, not read, so its content must be
  // compared with a separate filesIn call on it.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] =
        entry.is_directory() ? "(a folder)" : readFile(entry.path());
  }
  return files;
}

// Each line loses its '\n'. A last line without one is still kept, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The examples are read from the source tree, so these tests depend on the examples folder beside
// the sources, not on the build folder.
std::string exampleFile(const std::string& name) {
  return readFile(fs::path(GREGORIAN_SOURCE_DIR) / "examples" / name);
}

// Each example's study writes the very log and exports of its answer file,
// and says on standard output only what it wrote.
TEST(StudyRunTest, ExamplesWriteWhatTheirAnswerFilesWrite) {
  // account is the expected standard output, with "F/" standing for the studied folder; the loop
  // below turns it into real paths.
  struct Case {
    const char* name;
    const char* account;
  };
  const Case kCases[] = {
      {"ring_focus_complete",
       "ran 1 design through the dialog\n"
       "wrote F/ring_focus.log, F/ring_focus_sub.tab, F/ring_focus_sub.champ, "
       "F/ring_focus_main.tab, F/ring_focus_main.champ\n"},
      {"surface_exports",
       "ran 1 design through the dialog\n"
       "wrote F/exports.log, F/sub_profile.tab, F/sub_spline.champ, "
       "F/main_profile.tab, F/main_spline.champ\n"},
      {"feed_tradeoff", "ran 1 design through the dialog\nwrote F/feeds.log\n"},
      {"design_geometry", "ran 3 designs through the dialog\nwrote F/geometry.log\n"},
  };
  // Both folders are reused for every case and emptied at the start of each, so files of one
  // example never reach the next comparison.
  ScratchFolder answered;
  ScratchFolder studied;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    answered.empty();
    studied.empty();
    const std::string study = std::string(c.name) + ".toml";
    // The answer file's dialog run fills answered; its files are the reference that the study run
    // must reproduce exactly.
    const SessionRun dialog =
        runSession(linesOf(exampleFile(std::string(c.name) + ".txt")), answered);
    ASSERT_EQ(dialog.status, 0) << dialog.err;
    // The study is placed in its own folder, because the account expects every output under the
    // study file's folder.
    writeFile(studied.path() / study, exampleFile(study));

    const ProgramRun o = runArguments({"study", (studied.path() / study).string()});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    std::string account = c.account;
    // Each "F/" becomes the folder path plus "/". at then skips past the inserted text, so an "F/"
    // inside the folder path itself is never replaced again. For example, "wrote F/feeds.log"
    // becomes "wrote /tmp/x/feeds.log" for folder /tmp/x.
    for (std::size_t at = 0; (at = account.find("F/", at)) != std::string::npos;) {
      const std::string folder = studied.path().string() + "/";
      account.replace(at, 2, folder);
      at += folder.size();
    }
    EXPECT_EQ(o.out, account);
    // The study file is removed from the listing because the answered folder never held it. Only
    // the outputs are compared.
    std::map<std::string, std::string> files = filesIn(studied.path());
    files.erase(study);
    EXPECT_EQ(files, filesIn(answered.path()));
  }
}

// --plots, --json and --budget reach the dialog run of a study as they
// reach the dialog of its answer file: the same files, pictures included.
TEST(StudyRunTest, OptionsReachTheDialogRun) {
  ScratchFolder answered;
  ScratchFolder studied;
  // These options are the dialog's counterparts of the --plots, --json and --budget arguments
  // given at the study run below, so both runs should leave the same files.
  SessionSetup setup;
  setup.options.outputs.plotsFolder = "pictures";
  setup.options.outputs.jsonFile = "results.jsonl";
  setup.options.outputs.budget = true;
  ASSERT_EQ(runSession(linesOf(exampleFile("feed_tradeoff.txt")), answered, setup).status,
            0);
  writeFile(studied.path() / "s.toml", exampleFile("feed_tradeoff.toml"));
  const ProgramRun o =
      runArguments({"study", (studied.path() / "s.toml").string(), "--plots",
                    (studied.path() / "pictures").string(), "--json",
                    (studied.path() / "results.jsonl").string(), "--budget"});
  ASSERT_EQ(o.status, 0) << o.err;
  std::map<std::string, std::string> files = filesIn(studied.path());
  files.erase("s.toml");
  EXPECT_EQ(files, filesIn(answered.path()));
  // filesIn only marks the pictures folder, so its content is compared on its own here.
  EXPECT_EQ(filesIn(studied.path() / "pictures"), filesIn(answered.path() / "pictures"));
  // "fficiency" matches the word whether its first letter is upper or lower case. It shows that
  // --budget reached the log's content, not just its existence.
  EXPECT_NE(readFile(studied.path() / "feeds.log").find("fficiency"), std::string::npos);
}

// A ring-focus design with an export and a feed: what the refusals below
// change.
const std::string kStudy =
    "log = \"s.log\"\n" + ringFocusStudyText() +
    "subreflector_table = { file = \"sub.tab\", range = [0, 180, 19] }\n" +
    std::string(kDialogFeed);

// Whatever is wrong, the study is refused with one line before any file is
// created or changed: the folder holds what it held, byte for byte.
TEST(StudyRunTest, RefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<std::string> arguments;  // after "study F/s.toml"
    const char* err;                     // F/ is the folder
  };
  // beforeFeed inserts the lines just before the first feed table, so they become keys of the
  // design, not of the feed.
  const std::string study = kStudy;
  const auto beforeFeed = [&](const std::string& lines) {
    std::string text = study;
    return text.insert(text.find("  [[design.feed]]"), lines);
  };
  // Every case must end with exit status 2, nothing on standard output, one line on standard
  // error, and an unchanged folder.
  const Case kCases[] = {
      {"a key twice",
       study + "level = 3\n",
       {},
       "F/s.toml:13:9: Error while parsing key-value pair: cannot redefine existing "
       "integer 'level'"},
      {"unknown key",
       study + "  colour = 3\n",
       {},
       "F/s.toml:13:3: unknown key \"colour\" in a feed"},
      {"override",
       study,
       {"level=x"},
       "argument 1 (level=x): the value is not TOML: "
       "Error while parsing value: could not determine value type"},
      {"export over the input",
       study,
       {"design.1.subreflector_table.file=\"in.txt\""},
       "argument 1 (design.1.subreflector_table.file=\"in.txt\"): the export file "
       "\"in.txt\" is the same file as the program's input (standard input)"},
      {"export over the study",
       study,
       {"design.1.subreflector_table.file=\"s.toml\""},
       "argument 1 (design.1.subreflector_table.file=\"s.toml\"): the export file "
       "\"s.toml\" is the same file as the study file \"F/s.toml\""},
      {"two exports of one name",
       beforeFeed("main_table = { file = \"sub.tab\", range = [180, 1800, 28] }\n"),
       {},
       "F/s.toml:9:23: the export file \"sub.tab\" is the same file as the export file "
       "\"sub.tab\" (F/s.toml:8:31)"},
      {"results over the log",
       study,
       {"log=\"s.csv\"", "feed_angle=[100,110]"},
       "argument 1 (log=\"s.csv\"): the report log \"s.csv\" is the same file as the "
       "results table \"s.csv\" (F/s.toml)"},
      {"--json over the log",
       study,
       {"--json", "F/s.log"},
       "F/s.toml:1:7: the report log \"s.log\" is the same file as the results file "
       "\"F/s.log\" (--json)"},
      {"--shard of one design",
       study,
       {"--shard", "1/2"},
       "gregorian: --shard divides a trade study; this study has no lists"},
      {"gain without a frequency",
       study,
       {"optimise=\"gain\"", "feed_angle={min=80,max=160}"},
       "argument 1 (optimise=\"gain\"): \"gain\" needs an angular pattern (its "
       "frequency) in feed 1 of design 1"},
      {"a malformed measured pattern",
       study + "  [[design.feed]]\n  model = \"measured\"\n  file = \"horn.pat\"\n",
       {},
       "F/s.toml:15:10: F/horn.pat line 2: 'ten' is not a finite number"},
      {"--json of a trade study",
       study,
       {"feed_angle=[100,110]", "--json", "F/r.jsonl"},
       "gregorian: --json is for a study the dialog runs; a trade study's results are "
       "in s.jsonl and an optimum's in s.optimum.json"},
      {"--po of a trade study",
       study,
       {"feed_angle=[100,110]", "--po"},
       "gregorian: --po is for a study the dialog runs; a trade study's results are "
       "in s.jsonl and an optimum's in s.optimum.json"},
      {"--shard of an optimum",
       study,
       {"optimise=\"aperture_efficiency\"", "feed_angle={min=80,max=160}", "--shard",
        "1/2"},
       "gregorian: --shard divides a trade study; an optimum's search runs whole"},
      {"a trade study's log in a missing folder",
       study,
       {"feed_angle=[100,110]", "log=\"nope/t.log\""},
       "argument 2 (log=\"nope/t.log\"): cannot create the report log (nope/t.log): No "
       "such file or directory"},
      {"a trade study's pictures in a file",
       study,
       {"feed_angle=[100,110]", "--plots", "F/horn.pat"},
       "gregorian: cannot create the pictures folder (F/horn.pat): Not a directory"},
  };
  ScratchFolder folder;
  const std::string prefix = folder.path().string() + "/";
  // placed does the same "F/" substitution as in the examples test, for both the arguments and the
  // expected message.
  const auto placed = [&](std::string text) {
    for (std::size_t at = 0; (at = text.find("F/", at)) != std::string::npos;) {
      text.replace(at, 2, prefix);
      at += prefix.size();
    }
    return text;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    folder.empty();
    // These fixtures give each refusal something to clash with. in.txt is declared as standard
    // input below. s.log has earlier content, so an overwrite would show in the comparison.
    // horn.pat has a second line that the malformed-pattern case is refused on.
    writeFile(folder.path() / "s.toml", c.text);
    writeFile(folder.path() / "in.txt", "answers\n");
    writeFile(folder.path() / "s.log", "an earlier log\n");
    writeFile(folder.path() / "horn.pat", "0 0\nten -3\n");
    DialogOptions streams;
    // The identity of in.txt is handed over as standard input's, so the "export over the input"
    // case can find the clash without really redirecting the stream.
    FileIdentity input;
    ASSERT_TRUE(identityOfPath(folder.path() / "in.txt", input));
    streams.standardInput = input;
    // The snapshot is taken after every fixture is written, so any file created, changed or
    // removed by the refused run makes the last check fail.
    const std::map<std::string, std::string> before = filesIn(folder.path());
    std::vector<std::string> arguments = {"study", prefix + "s.toml"};
    for (const std::string& argument : c.arguments) arguments.push_back(placed(argument));
    const ProgramRun o = runArguments(arguments, "", streams);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, placed(c.err) + "\n");
    EXPECT_EQ(filesIn(folder.path()), before);
  }
}

// A measured feed: the study becomes a trade study, its results STEM.csv
// and STEM.jsonl.
constexpr const char* kMeasuredFeed =
    "  [[design.feed]]\n  model = \"measured\"\n  file = \"horn.csv\"\n";

// No output of a study replaces what the run reads or another of its
// outputs, under any name (a symbolic or hard link): each clash is refused
// before anything is written, naming both files and where each was given.
TEST(StudyRunTest, NoOutputReplacesAnInputOrAnotherOutput) {
  struct Case {
    const char* label;
    const char* study;  // the study file's name in F
    std::string text;
    std::function<void(const fs::path& folder)> prepare;
    std::vector<std::string> arguments;  // after "study F/STUDY"
    const char* err;
  };
  // Adding the measured feed turns the study into a trade study, so it writes STEM.csv and
  // STEM.jsonl. Those two names are what the link cases aim at.
  const std::string trade = std::string(kStudy) + kMeasuredFeed;
  // The closure copies both pointers, which point at string literals. The symlink's relative
  // target is resolved in the link's own folder, so "a.csv" leads to "a.toml" next to it.
  const auto link = [](const char* target, const char* name) {
    return [=](const fs::path& f) { fs::create_symlink(target, f / name); };
  };
  const Case kCases[] = {
      {"results over the measured pattern",
       "horn.toml",
       trade,
       {},
       {},
       "F/horn.toml:15:10: the measured pattern \"horn.csv\" is the same file as the "
       "results table \"horn.csv\" (F/horn.toml)"},
      {"results table linked to the study",
       "a.toml",
       trade,
       link("a.toml", "a.csv"),
       {},
       "F/a.toml: the results table \"a.csv\" is the same file as the study file "
       "\"F/a.toml\""},
      {"results file a hard link of the study",
       "a.toml",
       trade,
       [](const fs::path& f) { fs::create_hard_link(f / "a.toml", f / "a.jsonl"); },
       {},
       "F/a.toml: the results file \"a.jsonl\" is the same file as the study file "
       "\"F/a.toml\""},
      {"optimum's file linked to the study",
       "b.toml",
       kStudy,
       link("b.toml", "b.optimum.json"),
       {"optimise=\"aperture_efficiency\"", "feed_angle={min=80,max=160}"},
       "F/b.toml: the optimum's file \"b.optimum.json\" is the same file as the study "
       "file \"F/b.toml\""},
      {"--json over the study",
       "r.toml",
       kStudy,
       {},
       {"--json", "F/r.toml"},
       "--json: the results file \"F/r.toml\" is the same file as the study file "
       "\"F/r.toml\""},
      {"--json through a link to the study",
       "r.toml",
       kStudy,
       link("r.toml", "r.jsonl"),
       {"--json", "F/r.jsonl"},
       "--json: the results file \"F/r.jsonl\" is the same file as the study file "
       "\"F/r.toml\""},
      {"the page over the study",
       "index.html",
       kStudy,
       {},
       {"--plots", "F"},
       "--plots: the picture \"F/index.html\" is the same file as the study file "
       "\"F/index.html\""},
      {"the log as the page",
       "r.toml",
       kStudy,
       {},
       {"log=\"pics/index.html\"", "--plots", "F/pics"},
       "argument 1 (log=\"pics/index.html\"): the report log \"pics/index.html\" is "
       "the same file as the picture \"F/pics/index.html\" (--plots)"},
      {"an export as a picture's numbers",
       "r.toml",
       kStudy,
       {},
       {"design.1.subreflector_table.file=\"01-design.csv\"", "--plots", "F"},
       "argument 1 (design.1.subreflector_table.file=\"01-design.csv\"): the export "
       "file \"01-design.csv\" is the same file as the picture \"F/01-design.csv\" "
       "(--plots)"},
      {"the default log of a study named .log",
       "s.log",
       std::string(kStudy).substr(14),
       {},
       {},
       "F/s.log:1:1: the report log \"s.log\" is the same file as the study file "
       "\"F/s.log\""},
  };
  ScratchFolder folder;
  const std::string prefix = folder.path().string() + "/";
  const auto placed = [&](std::string text) {
    for (std::size_t at = 0; (at = text.find("F/", at)) != std::string::npos;) {
      text.replace(at, 2, prefix);
      at += prefix.size();
    }
    // A bare "F" becomes the folder path itself, for "--plots F", which names the scratch folder
    // and not a file in it.
    return text == "F" ? folder.path().string() : text;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    folder.empty();
    // The study is written before prepare runs: create_hard_link needs its target to exist, and
    // each symlink should lead to a real file.
    writeFile(folder.path() / c.study, c.text);
    writeFile(folder.path() / "horn.csv", "0 0\n30 -3\n60 -10\n90 -20\n");
    if (c.prepare) c.prepare(folder.path());
    // The snapshot includes the links that prepare made, so a run that wrote through a link would
    // change what is read here and fail the comparison.
    const std::map<std::string, std::string> before = filesIn(folder.path());
    std::vector<std::string> arguments = {"study", prefix + c.study};
    for (const std::string& argument : c.arguments) arguments.push_back(placed(argument));
    const ProgramRun o = runArguments(arguments);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, placed(c.err) + "\n");
    EXPECT_EQ(filesIn(folder.path()), before);
  }
}

// The results, which the study file does not name, are no file the
// program was started with either.
TEST(StudyRunTest, ResultsThatWouldReplaceTheInputAreRefused) {
  struct Case {
    // A pointer to a DialogOptions member lets one loop set standard input, output and error in
    // turn, leaving the other two unset.
    std::optional<FileIdentity> DialogOptions::*stream;
    const char* named;
  };
  const Case kCases[] = {
      {&DialogOptions::standardInput, "the program's input (standard input)"},
      {&DialogOptions::standardOutput, "the program's output (standard output)"},
      {&DialogOptions::standardError, "the program's error output (standard error)"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.named);
    // A fresh folder for each case keeps the earlier symlink and stream file out of this run.
    ScratchFolder folder;
    writeFile(folder.path() / "s.toml", kStudy);
    writeFile(folder.path() / "stream.txt", "kept\n");
    // "s.2-of-3.jsonl" is the results name expected from shard 2 of 3. Linking it to the stream's
    // file makes the results and that stream one file under two names.
    fs::create_symlink("stream.txt", folder.path() / "s.2-of-3.jsonl");
    DialogOptions streams;
    FileIdentity kept;
    ASSERT_TRUE(identityOfPath(folder.path() / "stream.txt", kept));
    streams.*c.stream = kept;
    const std::map<std::string, std::string> before = filesIn(folder.path());
    const std::string study = (folder.path() / "s.toml").string();
    // Three feed angles make a trade study that --shard 2/3 may divide, and the stream identities
    // travel in streams.
    const ProgramRun o = runArguments(
        {"study", study, "feed_angle=[100,110,120]", "--shard", "2/3"}, "", streams);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, study +
                         ": the results file \"s.2-of-3.jsonl\" is the same file as " +
                         c.named + "\n");
    EXPECT_EQ(filesIn(folder.path()), before);
  }
}

// A study read from the program's own input (/dev/stdin: a pipe, or a file
// given to it) has no folder of its own: its log needs a name, and its files
// go to the current folder, never into /dev.
TEST(StudyRunTest, AStudyOnStandardInputNeedsItsLogNamed) {
  ScratchFolder folder;
  // Dropping the first line removes the log key, which leaves a study with no log of its own.
  const std::string study = std::string(kStudy).substr(std::strlen("log = \"s.log\"\n"));
  writeFile(folder.path() / "in.toml", study);
  struct Case {
    const char* label;
    bool piped;
    std::vector<std::string> arguments;
    int status;
    const char* out;
    const char* err;
  };
  const Case kCases[] = {
      {"a file, no log",
       false,
       {"study", "/dev/stdin"},
       2,
       "",
       "gregorian: the study file (/dev/stdin) is no regular file in a folder: give its "
       "log a name (log = \"...\")\n"},
      {"a pipe, no log",
       true,
       {"study", "/dev/stdin"},
       2,
       "",
       "gregorian: the study file (/dev/stdin) is no regular file in a folder: give its "
       "log a name (log = \"...\")\n"},
      {"a file, its log named",
       false,
       {"study", "/dev/stdin", "log=\"s.log\""},
       0,
       "ran 1 design through the dialog\nwrote s.log, sub.tab\n",
       ""},
  };
  // Standard error goes to a file outside "run", so it never counts among the files the child
  // writes there.
  const fs::path errPath = folder.path() / "stderr.txt";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // "run" is removed and recreated for each case. It is the child's folder, and the study's
    // files land there.
    fs::remove_all(folder.path() / "run");
    fs::create_directory(folder.path() / "run");
    // Depending on piped, standard input is either in.toml or a pipe that this test writes to.
    // Either way, the child opens /dev/stdin as its study file.
    const Child child =
        start(folder.path() / "run", c.piped ? "" : (folder.path() / "in.toml").string(),
              "", errPath, {}, c.arguments);
    if (c.piped) {
      // The whole study must go in one write call. Closing the pipe afterwards gives the child end
      // of input, without which it would wait for more.
      ASSERT_EQ(write(child.input, study.data(), study.size()),
                static_cast<ssize_t>(study.size()));
      close(child.input);
    }
    std::string out;
    char chunk[4096];
    // The output is read until end of file (0) or an error (negative), which drains the pipe
    // before waiting so the child cannot block on a full pipe.
    for (ssize_t got; (got = read(child.output, chunk, sizeof chunk)) > 0;)
      out.append(chunk, static_cast<std::size_t>(got));
    close(child.output);
    int raw = 0;
    // The wait is bounded at 60 seconds. raw is then decoded with WIFEXITED and WEXITSTATUS, so a
    // child killed by a signal fails here rather than being read as a status.
    ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw));
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(readFile(errPath), c.err);
    std::map<std::string, std::string> written = filesIn(folder.path() / "run");
    // A successful run writes exactly s.log and sub.tab, as its output says. A refusal writes
    // nothing.
    EXPECT_EQ(written.size(), c.status == 0 ? 2u : 0u);
    // Neither a default log named after the study path nor the named log may land beside
    // /dev/stdin.
    EXPECT_FALSE(fs::exists("/dev/stdin.log"));
    EXPECT_FALSE(fs::exists("/dev/s.log"));
  }
}

// A missing path and a folder are both refused with the system's reason appended, and neither
// attempt may create any file in the folder.
TEST(StudyRunTest, AStudyFileThatCannotBeReadIsNamed) {
  ScratchFolder folder;
  const std::string missing = (folder.path() / "none.toml").string();
  EXPECT_EQ(runArguments({"study", missing}).err,
            "gregorian: cannot read the study file (" + missing +
                "): No such file or directory\n");
  EXPECT_EQ(runArguments({"study", folder.path().string()}).err,
            "gregorian: cannot read the study file (" + folder.path().string() +
                "): Is a directory\n");
  EXPECT_TRUE(filesIn(folder.path()).empty());
}

}  // namespace run_study_test
}  // namespace gregorian
