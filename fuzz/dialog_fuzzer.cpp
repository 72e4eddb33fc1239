// Fuzzes a whole session: the data is what the user types, from the log name
// to the last answer, run through runDialog in a scratch folder.
//
// Keeping one run short. The typed counts and ranges decide how much work a
// run does, so three bounds are applied:
//  - Inputs holding an integer of more than kMaxTypedInteger are skipped. Only
//    such a token can reach an integer prompt, so every export writes at most
//    that many rows (export rows go to their file only, with nothing on the
//    console to meter them).
//  - A stepped range is three consecutive numbers of the input (the reader
//    takes them as they come, over blank lines and line ends). Inputs with
//    three consecutive reals whose row count lies between kMaxTableRows and
//    the U-space limit are skipped: a U-space table computes all its rows
//    before printing the first. Counts past the limit stay: the U-space
//    prompt refuses them, and other tables print as they go.
//  - Every other table (machining, angular patterns, sweeps) writes each row
//    to the console as it is computed, so the console is metered: past
//    kConsoleBudget bytes the run is cut short by an exception that no code of
//    the program catches.
// Reals stay unrestricted otherwise, extremes and tiny steps included.
// Inputs holding '/' are skipped as well, so that every file the session
// creates stays inside the scratch folder.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

#include "driver/ask.h"
#include "driver/dialog.h"
#include "driver/keyboard.h"
#include "geometry/range.h"

namespace {

constexpr long long kMaxTypedInteger = 300;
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
  if (typed.find('/') != std::string_view::npos) return false;
  // The last three reals, in input order; a token that is no real breaks the
  // run of consecutive numbers.
  float reals[3] = {0.0f, 0.0f, 0.0f};
  int realsInARow = 0;
  std::size_t pos = 0;
  while (pos < typed.size()) {
    // A superset of the reader's separators: a token it reads as a number is
    // one piece here too.
    std::size_t end = typed.find_first_of(" \t,\n\r", pos);
    if (end == std::string_view::npos) end = typed.size();
    const std::string_view token = typed.substr(pos, end - pos);
    pos = end + 1;
    if (token.empty()) continue;

    float value = 0.0f;
    if (gregorian::parseReal(token, value)) {
      reals[0] = reals[1];
      reals[1] = reals[2];
      reals[2] = value;
      if (++realsInARow >= 3) {
        const std::int32_t rows =
            gregorian::steppedCount(reals[0], reals[1], reals[2], 1.4f);
        if (rows > kMaxTableRows && rows <= gregorian::kMaxUSpaceRows) return false;
      }
    } else {
      realsInARow = 0;
    }

    std::string_view digits = token;
    if (digits[0] == '+' || digits[0] == '-') digits.remove_prefix(1);
    if (digits.empty() ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      continue;
    }
    while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
    if (digits.size() > 3 || std::stoll(std::string(digits)) > kMaxTypedInteger)
      return false;
  }
  return true;
}

const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gregorian-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("dialog_fuzzer: mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(scratchFolder(), ignored);
    });
    return std::filesystem::path(pattern);
  }();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  if (!withinBounds(typed)) return -1;  // not kept in the corpus

  const std::filesystem::path& folder = scratchFolder();
  emptyFolder(folder);

  std::istringstream in{std::string(typed)};
  MeteredConsole consoleBuffer;
  std::ostream out(&consoleBuffer);
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  int status = -1;
  try {
    status = gregorian::runDialog(in, out, err, folder);
  } catch (const BudgetSpent&) {
    return 0;
  }

  // A session ends in one of two ways: the stop message and status 0 with
  // nothing on standard error, or status 2 and exactly one line there.
  const std::string message = err.str();
  if (status == 0) {
    if (!message.empty()) fail("status 0 with an error message", message);
    const std::string_view stop = "Stop - Program terminated.\n";
    if (!std::string_view(consoleBuffer.tail).ends_with(stop)) {
      fail("status 0 without the stop message", consoleBuffer.tail);
    }
  } else if (status == 2) {
    if (message.rfind("gregorian: ", 0) != 0 || message.back() != '\n' ||
        message.find('\n') != message.size() - 1) {
      fail("fatal report is not one line", message);
    }
  } else {
    fail("unexpected status", std::to_string(status));
  }
  return 0;
}
