// The program started as a process, as a user would start it: standard input
// that never ends, a full console, and a signal while it waits at a prompt.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/reference_pass.h"
#include "support/session_runner.h"

namespace gregorian {
namespace program_process_test {

namespace fs = std::filesystem;

TEST_F(DialogTest, ProgramOnEndlessInputEndsQuickly) {
  const fs::path errPath = folder_.path() / "stderr.txt";
  const auto began = std::chrono::steady_clock::now();
  const Child child = start(folder_.path(), "/dev/zero", "/dev/null", errPath);
  int raw = 0;
  ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw))
      << "ran too long or grew past 1 GB";
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(
      readFile(errPath),
      "gregorian: input line longer than 65536 characters while reading the report log "
      "name (standard input)\n");
}

TEST_F(DialogTest, ProgramOnAFullConsoleEndsNamingIt) {
  const fs::path script = folder_.path() / "input.txt";
  std::ofstream(script) << "report.log\n36\n120\n12\n0.4\n";
  for (const bool help : {false, true}) {
    SCOPED_TRACE(help ? "--help" : "the dialog");
    const fs::path errPath = folder_.path() / "stderr.txt";
    const Child child =
        start(folder_.path(), script.string(), "/dev/full", errPath, {},
              help ? std::vector<std::string>{"--help"} : std::vector<std::string>{});
    int raw = 0;
    ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw))
        << "ran too long or grew past 1 GB";
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(readFile(errPath),
              "gregorian: cannot write the console (standard output): No space left on "
              "device\n");
  }
}

// A study whose account cannot reach standard output (a full disc, a reader
// gone while SIGPIPE is ignored) ends with one line on standard error and
// status 2, whatever its kind.
TEST(StudyProcessTest, AStudyOnAnUnwritableConsoleEndsNamingIt) {
  ScratchFolder folder;
  const fs::path examples = fs::path(GREGORIAN_SOURCE_DIR) / "examples";
  fs::copy_file(examples / "feed_tradeoff.toml", folder.path() / "d.toml");
  fs::copy_file(examples / "feed_angle_trade.toml", folder.path() / "t.toml");
  fs::copy_file(examples / "ring_focus_complete.toml", folder.path() / "o.toml");
  const std::vector<std::string> kStudies[] = {
      {"study", "d.toml"},
      {"study", "t.toml", "--threads", "1"},
      {"study", "o.toml", "log=\"o.log\"", "optimise=\"aperture_efficiency\"",
       "feed_angle={min=80,max=160}"},
  };
  int closedPipe[2] = {-1, -1};
  ASSERT_EQ(pipe(closedPipe), 0);
  close(closedPipe[0]);
  struct Console {
    const char* label;
    std::function<void()> prepare;
    const char* reason;
  };
  const Console kConsoles[] = {
      {"a full disc", {}, "No space left on device"},
      {"a reader gone",
       [&] {
         dup2(closedPipe[1], 1);
         signal(SIGPIPE, SIG_IGN);
       },
       "Broken pipe"},
  };
  const fs::path errPath = folder.path() / "stderr.txt";
  for (const std::vector<std::string>& study : kStudies) {
    for (const Console& console : kConsoles) {
      SCOPED_TRACE(study[1] + " on " + console.label);
      const Child child =
          start(folder.path(), "/dev/null", "/dev/full", errPath, console.prepare, study);
      int raw = 0;
      ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(120), raw));
      ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
      EXPECT_EQ(WEXITSTATUS(raw), 2);
      EXPECT_EQ(readFile(errPath),
                std::string("gregorian: cannot write the console (standard output): ") +
                    console.reason + "\n");
    }
  }
  close(closedPipe[1]);
}

// Stopped by a signal while it waits at a prompt, the program leaves on disk
// every result it has produced: the log is what the same session had on disk
// at that prompt, with nothing missing.
TEST_F(DialogTest, SignalAtAPromptLeavesEveryResultOnDisk) {
  struct Case {
    const char* label;
    std::size_t waitsAt;  // the prompt of the pass at which the signal comes
    const char* prompt;   // how the console shows it
    const char* next;     // the first result of the whole pass produced after it
  };
  const Case kCases[] = {
      {"after the design", kMachiningQ, " Output subreflector machining dimensions? ",
       "\n Subreflector dimensions\n"},
      {"at the feed question", kFeedQ, " Aperture distribution with feed? ",
       " Feed Beamwidth:"},
      {"inside the sweep", kSweepRange, " Enter feed beamwidth  start, stop, step ",
       "\n Beamwidth level dB ="},
  };
  signal(SIGPIPE, SIG_IGN);  // a child that died early must fail the test, not end it
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    const fs::path errPath = folder.path() / "stderr.txt";
    fs::create_directory(folder.path() / "run");
    const Child child = start(folder.path() / "run", "", "", errPath);
    std::string typed;
    for (std::size_t k = 0; k < c.waitsAt; ++k) typed += kPass[k] + "\n";
    ASSERT_EQ(write(child.input, typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));

    // Read the console until the prompt shows and the program sits in a read
    // of its standard input: then it waits for the user.
    std::string console;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!console.ends_with(c.prompt) && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{child.output, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(child.output, chunk, sizeof chunk);
      if (got <= 0) break;
      console.append(chunk, static_cast<std::size_t>(got));
    }
    EXPECT_TRUE(console.ends_with(c.prompt)) << console;
    while (!readingStandardInput(child.pid) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(readingStandardInput(child.pid));
    kill(child.pid, SIGTERM);
    int raw = 0;
    ASSERT_TRUE(waitFor(child.pid, std::chrono::seconds(60), raw));
    close(child.input);
    close(child.output);
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGTERM);

    EXPECT_EQ(console, reference().consoleAtWait[c.waitsAt]);
    const std::string log = readFile(folder.path() / "run" / "report.log");
    const std::size_t produced = reference().log.find(c.next);
    ASSERT_NE(produced, std::string::npos);
    EXPECT_EQ(log, reference().log.substr(0, produced));
  }
}

}  // namespace program_process_test
}  // namespace gregorian
