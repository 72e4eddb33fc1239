#include "study/key_depth.h"

#include <string>

namespace gregorian {

namespace {

bool isBareKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-';
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Reads the text once, counting the parts of each run of names joined by
// dots. A quoted text is one part; a multi-line string and a comment end a
// run.
class KeyScanner {
 public:
  KeyScanner(std::string_view text, std::size_t limit) : text_(text), limit_(limit) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      text_.remove_prefix(kByteOrderMark.size());
  }

  std::optional<SourcePosition> scan() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (isBareKeyCharacter(c)) {
        if (!inName_ && part()) return start_;
        inName_ = true;
        advance();
      } else if (c == '"' || c == '\'') {
        if (text_.compare(at_, 3, std::string(3, c)) == 0) {
          skipMultiLine(c);
          reset();
        } else {
          if (part()) return start_;
          skipString(c);
          afterPart_ = true;
        }
      } else if (c == '.') {
        expecting_ = inName_ || afterPart_;
        inName_ = false;
        afterPart_ = false;
        if (!expecting_) reset();
        advance();
      } else if (c == ' ' || c == '\t') {
        if (inName_) {
          inName_ = false;
          afterPart_ = true;
        }
        advance();
      } else if (c == '#') {
        while (at_ < text_.size() && text_[at_] != '\n') advance();
        reset();
      } else {
        reset();
        advance();
      }
    }
    return std::nullopt;
  }

 private:
  // A part begins here: the first of a run, or the next after a dot. True
  // when the run now has too many.
  bool part() {
    if (expecting_) {
      ++parts_;
    } else {
      parts_ = 1;
      start_ = {line_, column_};
    }
    expecting_ = false;
    inName_ = false;
    afterPart_ = false;
    return parts_ > limit_;
  }

  void reset() {
    parts_ = 0;
    inName_ = false;
    afterPart_ = false;
    expecting_ = false;
  }

  void advance() {
    if (text_[at_] == '\n') {
      ++line_;
      column_ = 1;
      ++at_;
      return;
    }
    ++at_;
    while (at_ < text_.size() && isContinuationByte(text_[at_])) ++at_;
    ++column_;
  }

  // A basic string's backslash escapes the character after it; a literal
  // string has none. A line end ends an unfinished one.
  void skipString(char quote) {
    advance();
    while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') {
      if (quote == '"' && text_[at_] == '\\' && at_ + 1 < text_.size() &&
          text_[at_ + 1] != '\n')
        advance();
      advance();
    }
    if (at_ < text_.size() && text_[at_] == quote) advance();
  }

  void skipMultiLine(char quote) {
    const std::string fence(3, quote);
    for (int i = 0; i < 3; ++i) advance();
    while (at_ < text_.size() && text_.compare(at_, 3, fence) != 0) {
      if (quote == '"' && text_[at_] == '\\' && at_ + 1 < text_.size()) advance();
      advance();
    }
    for (int i = 0; i < 3 && at_ < text_.size(); ++i) advance();
  }

  std::string_view text_;
  std::size_t limit_;
  std::size_t at_ = 0;
  std::uint32_t line_ = 1;
  std::uint32_t column_ = 1;
  SourcePosition start_;
  std::size_t parts_ = 0;
  bool inName_ = false;     // within a bare name
  bool afterPart_ = false;  // a name or quoted text just ended
  bool expecting_ = false;  // a dot came: the next part continues the run
};

}  // namespace

std::optional<SourcePosition> keyDeeperThan(std::string_view text, std::size_t limit) {
  return KeyScanner(text, limit).scan();
}

}  // namespace gregorian
