// Fuzzes a whole session: the data is what the user types, from the log name
// to the last answer, run through runDialog in a scratch folder. A byte 0xff
// in it is where the input stream fails, as a read from a closed descriptor
// or a terminal that went away does.
//
// Keeping one run short: the session's row limit is lowered to
// kMaxTableRows, so that no table or export (each refused beyond the limit)
// costs more than a few milliseconds, and the console is metered: past
// kConsoleBudget bytes the run is cut short by an exception that no code of
// the program catches. Reals stay unrestricted, extremes and tiny steps
// included.
// Inputs with a line that starts with '/' or holds ".." are skipped, so that
// every file the session creates stays inside the scratch folder; names with
// '/' inside lead to folders that do not exist there, a failure path worth
// having. So are inputs that hold ".gregorian-": a file so named by the
// user would pass for a temporary left behind.
//
// With --plots the session also draws its pictures into the folder pics of
// the scratch folder. Every run, in either mode, must leave no temporary
// beside its files or in TMPDIR (a folder of the fuzzer's own), and a page,
// when there is one, complete and without a script.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

#include "dialog/dialog.h"
#include "failing_input.h"

namespace {

constexpr std::int32_t kMaxTableRows = 2000;
constexpr std::size_t kConsoleBudget = 64 * 1024;

struct BudgetSpent {};

// Discards the console text, keeping only its tail for the checks, and ends
// the run once the budget is spent.
class MeteredConsole : public std::streambuf {
 public:
  std::string tail;

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char ch = static_cast<char>(c);
    xsputn(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const auto count = static_cast<std::size_t>(n);
    written_ += count;
    if (written_ > kConsoleBudget) throw BudgetSpent{};
    tail.append(s, count);
    if (tail.size() > 2 * kTail) tail.erase(0, tail.size() - kTail);
    return n;
  }

 private:
  static constexpr std::size_t kTail = 64;
  std::size_t written_ = 0;
};

bool withinBounds(std::string_view typed) {
  std::size_t pos = 0;
  while (pos <= typed.size()) {
    std::size_t end = typed.find('\n', pos);
    if (end == std::string_view::npos) end = typed.size();
    const std::string_view line = typed.substr(pos, end - pos);
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos && line[first] == '/') return false;
    if (line.find("..") != std::string_view::npos) return false;
    if (line.find(".gregorian-") != std::string_view::npos) return false;
    pos = end + 1;
  }
  return true;
}

namespace fs = std::filesystem;

// Set by --plots on the command line (libFuzzer passes over flags that start
// with "--").
bool gPlots = false;

// The fuzzer's own folder: run/, where each session runs, and tmp/, its
// TMPDIR.
const fs::path& ownFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "gregorian-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("dialog_fuzzer: mkdtemp");
      std::abort();
    }
    fs::create_directory(fs::path(pattern) / "run");
    fs::create_directory(fs::path(pattern) / "tmp");
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ownFolder(), ignored);
    });
    return fs::path(pattern);
  }();
  return folder;
}

const fs::path& scratchFolder() {
  static const fs::path folder = ownFolder() / "run";
  return folder;
}

const fs::path& temporaryFolder() {
  static const fs::path folder = ownFolder() / "tmp";
  return folder;
}

void emptyFolder(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "dialog_fuzzer: %s: %s\n", what, detail.c_str());
  std::abort();
}

// A temporary left anywhere in the scratch folder or in TMPDIR.
void checkNoTemporaries() {
  for (const fs::path& folder : {scratchFolder(), temporaryFolder()}) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with(".gregorian-")) {
        fail("a temporary left behind", entry.path().string());
      }
    }
  }
}

// The page as a browser must get it: whole, and with nothing that runs.
void checkPage(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // no picture was drawn yet
  std::string page((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  if (!page.starts_with("<!DOCTYPE html>\n") || !page.ends_with("</body>\n</html>\n")) {
    fail("a page that is not complete", page.substr(0, 200));
  }
  std::string lower = page;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find("<script") != std::string::npos ||
      lower.find("javascript:") != std::string::npos) {
    fail("a page with a script", page.substr(0, 200));
  }
  // Event handler attributes: "on..." after a blank inside a tag.
  for (std::size_t open = lower.find('<'); open != std::string::npos;
       open = lower.find('<', open + 1)) {
    const std::size_t close = lower.find('>', open);
    const std::string_view tag = std::string_view(lower).substr(open, close - open);
    for (std::size_t at = tag.find(" on"); at != std::string_view::npos;
         at = tag.find(" on", at + 1)) {
      const std::size_t end = tag.find_first_of(" =", at + 1);
      if (end != std::string_view::npos && tag[end] == '=') {
        fail("a page with an event handler", std::string(tag));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::string_view((*argv)[i]) == "--plots") gPlots = true;
  }
  setenv("TMPDIR", temporaryFolder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  if (!withinBounds(typed)) return -1;  // not kept in the corpus

  const std::filesystem::path& folder = scratchFolder();
  emptyFolder(folder);

  fuzzing::FailingInput input(typed);
  std::istream in(&input);
  MeteredConsole consoleBuffer;
  std::ostream out(&consoleBuffer);
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  gregorian::DialogOptions options;
  options.maxTableRows = kMaxTableRows;
  if (gPlots) options.outputs.plotsFolder = "pics";
  int status = -1;
  try {
    status = gregorian::runDialog(in, out, err, folder, options);
  } catch (const BudgetSpent&) {
    status = -1;
  }
  checkNoTemporaries();
  if (gPlots) checkPage(folder / "pics" / "index.html");
  if (status == -1) return 0;  // cut short: the console says nothing complete

  // Standard error holds warnings, each one line, and after a fatal error
  // exactly one more line: the error.
  std::string message = err.str();
  if (!message.empty() && message.back() != '\n')
    fail("standard error ends mid-line", message);
  std::size_t lineStart = 0;
  std::string last;
  while (lineStart < message.size()) {
    const std::size_t end = message.find('\n', lineStart);
    const std::string line = message.substr(lineStart, end - lineStart);
    if (line.rfind("gregorian: ", 0) != 0)
      fail("a line on standard error is not ours", line);
    if (!last.empty() && last.rfind("gregorian: warning: ", 0) != 0) {
      fail("a line after the fatal error", message);
    }
    last = line;
    lineStart = end + 1;
  }
  const bool endsFatal = !last.empty() && last.rfind("gregorian: warning: ", 0) != 0;
  if (status == 0) {
    if (endsFatal) fail("status 0 with an error message", message);
    const std::string_view stop = "Stop - Program terminated.\n";
    if (!std::string_view(consoleBuffer.tail).ends_with(stop)) {
      fail("status 0 without the stop message", consoleBuffer.tail);
    }
  } else if (status == 2) {
    if (!endsFatal) fail("status 2 without the error", message);
  } else {
    fail("unexpected status", std::to_string(status));
  }
  return 0;
}
