// The program at a terminal: an answer that cannot be read is shown and the
// whole question asked again, where a script would end the run.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/reference_pass.h"
#include "support/session_runner.h"
#include "support/study_texts.h"

namespace gregorian {
namespace program_terminal_test {

namespace fs = std::filesystem;

// The program with a pseudo-terminal as its standard input and output (and
// standard error, when the screen is to show it too).
class Terminal {
 public:
  explicit Terminal(const fs::path& folder,
                    const std::vector<std::string>& arguments = {},
                    bool errorsOnScreen = false) {
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
    child_ = start(
        folder, "", "", folder / "stderr.txt",
        [&] {
          dup2(slave, 0);
          dup2(slave, 1);
          if (errorsOnScreen) dup2(slave, 2);
          close(master_);
        },
        arguments);
    close(slave);
    close(child_.input);
    close(child_.output);
  }
  ~Terminal() {
    if (master_ >= 0) close(master_);
  }

  // What the screen shows next, up to and including text (the terminal
  // turns line ends into carriage return and line feed).
  std::string until(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t at;
    while ((at = screen_.find(text)) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(master_, chunk, sizeof chunk);
      if (got <= 0) break;
      screen_.append(chunk, static_cast<std::size_t>(got));
    }
    if (at == std::string::npos) {
      ADD_FAILURE() << "the screen never showed \"" << text << "\"; it shows:\n"
                    << screen_;
      return screen_;
    }
    std::string shown = screen_.substr(0, at + text.size());
    screen_.erase(0, at + text.size());
    return shown;
  }

  // Types a line as a user does, once the program waits for it.
  void type(const std::string& line) {
    while (!readingStandardInput(child_.pid)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string keys = line + "\r";
    ASSERT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  int status() {
    int raw = 0;
    EXPECT_TRUE(waitFor(child_.pid, std::chrono::seconds(60), raw));
    return raw;
  }

  // The terminal goes away, as when its window is closed: every later write
  // of the program to it fails.
  void hangUp() { close(std::exchange(master_, -1)); }

  // Everything the screen shows until the program has gone.
  std::string rest() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(master_, chunk, sizeof chunk);
      if (got <= 0) break;
      screen_.append(chunk, static_cast<std::size_t>(got));
    }
    return std::exchange(screen_, {});
  }

  pid_t pid() const { return child_.pid; }

 private:
  int master_ = -1;
  Child child_;
  std::string screen_;
};

TEST_F(DialogTest, AtATerminalATypoAsksTheQuestionAgain) {
  Terminal terminal(folder_.path());
  terminal.until(" Enter output file ");
  terminal.type("report.log");
  terminal.until(" Enter main reflector focal length (0 terminates) ");
  terminal.type("q");
  // The message without the program's name, then the same prompt.
  terminal.until(
      "q\r\nunreadable number \"q\" for the focal length (standard input)\r\n"
      " Enter main reflector focal length (0 terminates) ");
  terminal.type("36");
  terminal.until(" Enter parabola diameter ");
  terminal.type("120");
  terminal.until(" Enter subreflector diameter (.LE. 0 new f/D) ");
  terminal.type("12");
  terminal.until(" Enter effective f/D (or -feed subtended angle) ");
  terminal.type("0.4");
  terminal.until(" Output subreflector machining dimensions? ");
  terminal.type("y");
  terminal.until(" Enter diameter  start,stop,step ");
  // A prompt for three values takes all three again, also those read before
  // the one that could not be.
  terminal.type("0 12");
  terminal.type("4x");
  terminal.until(
      "unreadable number \"4x\" for the machining diameters (standard input)\r\n"
      " Enter diameter  start,stop,step ");
  terminal.type("0,12,4");
  terminal.until(" Ticra output of subreflector? ");
  terminal.type("n");
  terminal.until(" CHAMP subreflector spline w/ variable Z? ");
  terminal.type("y");
  terminal.until(" Enter output file ");
  terminal.type("sub.champ");
  terminal.until(" Enter length units: 1 in., 2 ft., 3 mm, 4 m ");
  terminal.type("mm");
  terminal.until(
      "unreadable integer \"mm\" for the length unit (standard input)\r\n"
      " Enter length units: 1 in., 2 ft., 3 mm, 4 m ");
  terminal.type("3");
  terminal.until(" Enter diameter  start,stop,# ");
  terminal.type("0 12 3");
  for (const char* question : {" Ticra output of main reflector? ",
                               " CHAMP main reflector spline w/ variable Z? ",
                               " Aperture distribution with feed? ",
                               " Illumination losses as function of feed beamwidth? "}) {
    terminal.until(question);
    terminal.type("n");
  }
  terminal.until(" Enter subreflector diameter (.LE. 0 new f/D) ");
  terminal.type("0");
  terminal.until(" Enter main reflector focal length (0 terminates) ");
  terminal.type("0");
  terminal.until("Stop - Program terminated.");
  const int raw = terminal.status();
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(readFile(folder_.path() / "stderr.txt"), "");
  // The log holds what the same answers typed without a slip give.
  const std::string log = readFile(folder_.path() / "report.log");
  EXPECT_EQ(log.substr(0, reference().logAtWait[kTicraSubQ].size()),
            reference().logAtWait[kTicraSubQ]);
  EXPECT_EQ(log.size(),
            reference().logAtWait[kTicraSubQ].size() +
                std::string("\n Aperture distribution calculations\n").size());
}

// The end of input (Ctrl-D) stays the end of the run at a terminal too.
TEST_F(DialogTest, AtATerminalTheEndOfInputEndsTheRun) {
  Terminal terminal(folder_.path());
  terminal.until(" Enter output file ");
  terminal.type("report.log");
  terminal.until(" Enter main reflector focal length (0 terminates) ");
  terminal.type("\x04");
  const int raw = terminal.status();
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(readFile(folder_.path() / "stderr.txt"),
            "gregorian: end of input while reading the focal length (standard input)\n");
}

// A terminal that hangs up in the middle of a long table ends the run at the
// first console write that fails, with the system's reason: the rest of the
// table is neither computed nor logged.
TEST_F(DialogTest, AtATerminalThatHangsUpMidTableTheRunEndsAtOnce) {
  Terminal terminal(folder_.path());
  // 120,001 rows, about 2.4 MB.
  for (const char* answer :
       {"report.log", "36", "120", "12", "0.4", "y", "0 12 0.0001"}) {
    terminal.type(answer);
  }
  terminal.until(" Subreflector dimensions");
  // Not read any further: the program fills the terminal and waits.
  terminal.hangUp();
  const int raw = terminal.status();
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_EQ(readFile(folder_.path() / "stderr.txt"),
            "gregorian: cannot write the console (standard output): Input/output "
            "error\n");
  EXPECT_LT(readFile(folder_.path() / "report.log").size(), 1000000u);
}

// ^C while a study's progress bar shows ends the bar's line before the
// program ends by the signal, so that the shell's prompt starts a line of
// its own; no temporary of the results is left.
TEST(StudyTerminalTest, AnInterruptEndsTheProgressBarsLine) {
  ScratchFolder folder;
  std::ofstream(folder.path() / "big.toml")
      << ringFocusStudyText("{ from = 100, to = 160, step = 0.0001 }") << kDialogFeed;
  Terminal terminal(folder.path(), {"study", "big.toml", "--threads", "1"}, true);
  const std::string bar = terminal.until(" combinations");
  EXPECT_NE(bar.find("\r["), std::string::npos) << bar;
  kill(terminal.pid(), SIGINT);
  const std::string screen = bar + terminal.rest();
  const int raw = terminal.status();
  ASSERT_TRUE(WIFSIGNALED(raw)) << raw;
  EXPECT_EQ(WTERMSIG(raw), SIGINT);
  EXPECT_TRUE(screen.ends_with(" combinations\r\n")) << screen;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".gregorian-"))
        << entry.path();
  }
}

}  // namespace program_terminal_test
}  // namespace gregorian
