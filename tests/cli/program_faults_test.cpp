// Faults of the program's surroundings, tried on the program itself: an
// input stream that fails, the answer file named as an export, a signal while
// an export is open, a log that hits a file size limit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/other_user.h"
#include "support/reference_pass.h"

namespace gregorian {
namespace program_faults_test {

namespace fs = std::filesystem;

// The child's status after it ended (or was killed after a minute).
int statusOf(const Child& child) {
  int raw = 0;
  EXPECT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw));
  return raw;
}

// Reads fd until text ends with tail, or a minute has passed.
std::string readUntil(int fd, const std::string& tail) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!text.ends_with(tail) && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

// Standard input that cannot be read ends the run with the one-line error
// and status 2, not an abort.
TEST_F(DialogTest, ProgramWithUnreadableInputEndsWithTheError) {
  struct Case {
    const char* label;
    std::string input;
    bool closeInput;
    const char* reason;
  };
  const Case kCases[] = {
      {"a directory", "/", false, "Is a directory"},
      {"a closed descriptor", "/dev/null", true, "Bad file descriptor"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const fs::path errPath = folder_.path() / "stderr.txt";
    const Child child = start(folder_.path(), c.input, "/dev/null", errPath, [&] {
      if (c.closeInput) close(0);
    });
    const int raw = statusOf(child);
    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(
        readFile(errPath),
        std::string("gregorian: cannot read the report log name (standard input): ") +
            c.reason + "\n");
  }
}

// A terminal that goes away in the middle of a session: the log keeps what
// was computed.
TEST_F(DialogTest, ProgramWhoseTerminalGoesAwayKeepsItsLog) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const fs::path errPath = folder_.path() / "stderr.txt";
  const std::string slaveName = "/proc/self/fd/" + std::to_string(slave);
  const Child child = start(folder_.path(), "", "", errPath, [&] {
    dup2(slave, 0);
    close(master);
  });
  close(slave);
  close(child.input);
  const std::string typed = "report.log\r36\r120\r12\r0.4\r";
  ASSERT_EQ(write(master, typed.data(), typed.size()),
            static_cast<ssize_t>(typed.size()));
  readUntil(child.output, " Output subreflector machining dimensions? ");
  while (!readingStandardInput(child.pid))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  close(master);
  const int raw = statusOf(child);
  close(child.output);
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(
      readFile(errPath),
      "gregorian: cannot read the yes/no answer (standard input): Input/output error\n");
  EXPECT_EQ(readFile(folder_.path() / "report.log"), reference().logAtWait[kMachiningQ]);
}

// The file the answers come from, by its name or as /dev/stdin, is refused
// as an export and as the log; the answers are read on unharmed.
TEST_F(DialogTest, ProgramRefusesToOverwriteItsAnswerFile) {
  const fs::path answers = folder_.path() / "answers.txt";
  const std::string text =
      "/dev/stdin\nreport.log\n36\n120\n12\n0.4\nn\ny\nanswers.txt\n/dev/stdin\nsub.tab\n"
      "0 12 3\nn\nn\nn\nn\nn\n0\n0\n";
  std::ofstream(answers) << text;
  const fs::path console = folder_.path() / "console.txt";
  const Child child = start(folder_.path(), answers.string(), console.string(),
                            folder_.path() / "stderr.txt");
  const int raw = statusOf(child);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(readFile(answers), text);
  const std::string refused = " That file is the program's input; choose another name.\n";
  const std::string shown = readFile(console);
  EXPECT_EQ(shown.rfind(" Enter output file " + refused + " Enter output file ", 0), 0u);
  EXPECT_NE(shown.find(" Enter output file " + refused + " Enter output file " + refused +
                       " Enter output file  Enter diameter"),
            std::string::npos)
      << shown;
  EXPECT_TRUE(fs::exists(folder_.path() / "sub.tab"));
}

// Stopped while an export waits for its diameters, by a signal or the end
// of its input, the program leaves the earlier file of that name as it was,
// and no temporary beside it or in the system's temporary folder: in a
// folder it may write, in one it may not (the file itself writable), and
// through a link into the latter.
TEST_F(DialogTest, ProgramStoppedDuringAnExportKeepsTheEarlierFile) {
  struct Place {
    const char* label;
    const char* typed;    // the export's name, in the program's folder run/
    const char* earlier;  // the file it names, in the scratch folder
    bool locked;
  };
  const Place kPlaces[] = {
      {"a folder it may write", "sub.tab", "run/sub.tab", false},
      {"a folder it may not write", "../locked/sub.tab", "locked/sub.tab", true},
      {"a link into that folder", "link.tab", "locked/sub.tab", true},
  };
  constexpr int kEndOfInput = 0;
  const int kEndings[] = {kEndOfInput, SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT};
  for (const Place& place : kPlaces) {
    for (const int ending : kEndings) {
      SCOPED_TRACE(std::string(place.label) + ", ending " + std::to_string(ending));
      ScratchFolder folder;
      const fs::path& root = folder.path();
      for (const char* sub : {"run", "locked", "tmp"}) fs::create_directory(root / sub);
      const fs::path earlier = root / place.earlier;
      std::ofstream(earlier) << "the earlier export\n";
      fs::create_symlink("../locked/sub.tab", root / "run" / "link.tab");
      ASSERT_EQ(chmod(earlier.c_str(), 0666), 0);
      for (const char* open : {"", "run", "tmp"}) chmod((root / open).c_str(), 0777);
      chmod((root / "locked").c_str(), 0555);
      const std::string temporaries = (root / "tmp").string();
      const Child child = start(root / "run", "", "", root / "stderr.txt", [&] {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever this test ignores
        setenv("TMPDIR", temporaries.c_str(), 1);
        // As another user, in a build folder that user may not enter (a
        // private clone), the program cannot be started: nothing to test.
        if (!leaveRoot() || access(GREGORIAN_PROGRAM, X_OK) != 0) _exit(77);
      });
      const std::string typed =
          std::string("report.log\n36\n120\n12\n0.4\nn\ny\n") + place.typed + "\n";
      // A child that gave up at once (77) may have closed its input already.
      const bool written = write(child.input, typed.data(), typed.size()) ==
                           static_cast<ssize_t>(typed.size());
      const std::string prompt = " Enter diameter  start,stop,# ";
      if (!written || !readUntil(child.output, prompt).ends_with(prompt)) {
        const int raw = statusOf(child);
        if (WIFEXITED(raw) && WEXITSTATUS(raw) == 77) {
          GTEST_SKIP() << "cannot run the program as another user";
        }
        FAIL() << "the program ended before the diameters: " << raw;
      }
      while (!readingStandardInput(child.pid)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      if (ending == kEndOfInput) {
        close(child.input);
      } else {
        kill(child.pid, ending);
      }
      const int raw = statusOf(child);
      if (ending != kEndOfInput) close(child.input);
      close(child.output);
      chmod((root / "locked").c_str(), 0755);
      if (ending == kEndOfInput) {
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << raw;
        EXPECT_EQ(readFile(root / "stderr.txt"),
                  "gregorian: end of input while reading the export diameters (standard "
                  "input)\n");
      } else {
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == ending) << raw;
      }
      EXPECT_EQ(readFile(earlier), "the earlier export\n");
      for (const char* sub : {"run", "locked", "tmp"}) {
        for (const auto& entry : fs::directory_iterator(root / sub)) {
          EXPECT_FALSE(entry.path().filename().string().starts_with(".gregorian-"))
              << entry.path();
        }
      }
    }
  }
}

// A console reader that goes away (a pipe into `head -c 1`) while an export
// is open ends the program silently by SIGPIPE, as at any other write; the
// earlier file stays, and no temporary.
TEST_F(DialogTest, ProgramWhoseConsoleReaderGoesAwayLeavesNoTemporary) {
  std::ofstream(folder_.path() / "sub.tab") << "the earlier export\n";
  const Child child = start(folder_.path(), "", "", folder_.path() / "stderr.txt",
                            [] { signal(SIGPIPE, SIG_DFL); });
  const std::string typed = "report.log\n36\n120\n12\n0.4\nn\ny\n";
  ASSERT_EQ(write(child.input, typed.data(), typed.size()),
            static_cast<ssize_t>(typed.size()));
  readUntil(child.output, " Enter output file ");
  while (!readingStandardInput(child.pid)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The export's temporary is made after the name is read; the prompt that
  // follows it is the first write to nobody.
  close(child.output);
  const std::string name = "sub.tab\n";
  ASSERT_EQ(write(child.input, name.data(), name.size()),
            static_cast<ssize_t>(name.size()));
  const int raw = statusOf(child);
  close(child.input);
  EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGPIPE) << raw;
  EXPECT_EQ(readFile(folder_.path() / "stderr.txt"), "");
  EXPECT_EQ(readFile(folder_.path() / "sub.tab"), "the earlier export\n");
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".gregorian-"))
        << entry.path();
  }
}

// Started with its answers, its console or its warnings in a file the
// pictures would take, the program ends at once with one line naming it,
// writing nothing, and the file is as it was.
TEST_F(DialogTest, ProgramWhoseStreamsThePicturesWouldTakeEndsAtItsStart) {
  const std::string answers = "report.log\n36\n120\n12\n0.4\nn\nn\nn\nn\nn\nn\nn\n0\n0\n";
  struct Case {
    const char* label;
    std::string input;
    std::string output;
    const char* said;
    std::string pageAfter;  // the shell empties the console's file itself
  };
  const Case kCases[] = {
      {"answers as the page", "pics/index.html", "console.txt",
       "gregorian: standard input is a file the pictures would replace "
       "(pics/index.html)\n",
       answers},
      {"console as the page", "answers.txt", "pics/index.html",
       "gregorian: standard output is a file the pictures would replace "
       "(pics/index.html)\n",
       ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    fs::create_directory(folder.path() / "pics");
    std::ofstream(folder.path() / "answers.txt") << answers;
    std::ofstream(folder.path() / "pics" / "index.html") << answers;
    const Child child = start(folder.path(), (folder.path() / c.input).string(),
                              (folder.path() / c.output).string(),
                              folder.path() / "stderr.txt", {}, {"--plots", "pics"});
    const int raw = statusOf(child);
    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(readFile(folder.path() / "stderr.txt"), c.said);
    EXPECT_EQ(readFile(folder.path() / "pics" / "index.html"), c.pageAfter);
    EXPECT_FALSE(fs::exists(folder.path() / "report.log"));
  }
}

// A log write that fails in the middle of a table gives the system's reason.
TEST_F(DialogTest, ProgramWhoseLogHitsTheFileSizeLimitSaysSo) {
  const fs::path answers = folder_.path() / "answers.txt";
  std::ofstream(answers)
      << "report.log\n36\n120\n12\n0.4\ny\n0 12 0.001\nn\nn\nn\nn\nn\nn\n0\n0\n";
  const fs::path errPath = folder_.path() / "stderr.txt";
  const Child child = start(folder_.path(), answers.string(), "/dev/null", errPath, [] {
    const rlimit limit{16384, 16384};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  const int raw = statusOf(child);
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(readFile(errPath),
            "gregorian: cannot write the report log (report.log): File too large\n");
}

}  // namespace program_faults_test
}  // namespace gregorian
