#include "format/record.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "format/fields.h"

namespace gregorian {

namespace {

class LayoutWalker {
 public:
  LayoutWalker(std::string& out, std::string_view layout,
               std::initializer_list<FieldValue> values)
      : out_(out), layout_(layout), next_(values.begin()), end_(values.end()) {}

  void run() {
    bool open = false;
    while (skipSeparators()) {
      if (open) fail("'$' must end the layout");
      const char c = layout_[pos_];
      if (c == '\'') {
        literal();
      } else if (c == '/') {
        out_.push_back('\n');
        ++pos_;
      } else if (c == '$') {
        open = true;
        ++pos_;
      } else {
        descriptor();
      }
    }
    if (next_ != end_) fail("more values than fields");
    if (!open) out_.push_back('\n');
  }

 private:
  [[noreturn]] void fail(const char* why) const {
    throw std::logic_error(std::string("layout \"") + std::string(layout_) +
                           "\": " + why);
  }

  bool skipSeparators() {
    while (pos_ < layout_.size() && (layout_[pos_] == ' ' || layout_[pos_] == ',')) {
      ++pos_;
    }
    return pos_ < layout_.size();
  }

  void literal() {
    ++pos_;
    for (;;) {
      if (pos_ >= layout_.size()) fail("unterminated literal");
      const char c = layout_[pos_++];
      if (c == '\'') {
        if (pos_ < layout_.size() && layout_[pos_] == '\'') {
          out_.push_back('\'');
          ++pos_;
          continue;
        }
        return;
      }
      out_.push_back(c);
    }
  }

  // Reads an unsigned decimal number; -1 when there is none. Counts and
  // widths beyond any line's length are typing errors in the layout.
  int number() {
    constexpr int kLargest = 9999;
    int value = -1;
    while (pos_ < layout_.size() &&
           std::isdigit(static_cast<unsigned char>(layout_[pos_]))) {
      value = (value < 0 ? 0 : value * 10) + (layout_[pos_] - '0');
      if (value > kLargest) fail("number too large");
      ++pos_;
    }
    return value;
  }

  char letter() {
    if (pos_ >= layout_.size()) fail("descriptor expected");
    return static_cast<char>(std::toupper(static_cast<unsigned char>(layout_[pos_++])));
  }

  const FieldValue& take(FieldValue::Kind kind) {
    if (next_ == end_) fail("fewer values than fields");
    const FieldValue& v = *next_++;
    if (v.kind != kind) fail("value of the wrong kind for its field");
    return v;
  }

  void descriptor() {
    int count = number();
    char kind = letter();
    bool scaled = false;
    if (kind == 'P') {
      if (count != 1) fail("only 1P is supported");
      scaled = true;
      count = number();
      kind = letter();
      if (kind != 'E') fail("1P applies to E only");
    }
    if (count < 0) count = 1;
    if (kind != 'F' && kind != 'E' && kind != 'I' && kind != 'A' && kind != 'X') {
      fail("unknown descriptor");
    }
    if (kind == 'X') {
      out_.append(static_cast<std::size_t>(count), ' ');
      return;
    }
    const int w = number();
    if (w < 1) fail("field width expected");
    int d = 0;
    if (kind == 'F' || kind == 'E') {
      if (pos_ >= layout_.size() || layout_[pos_] != '.') fail("'.d' expected");
      ++pos_;
      d = number();
      if (d < 0) fail("digit count expected");
      if (kind == 'E' && !scaled && d == 0) fail("E needs a mantissa digit");
    }
    for (int i = 0; i < count; ++i) {
      switch (kind) {
        case 'F':
          appendFixed(out_, take(FieldValue::Kind::Real).real, w, d);
          break;
        case 'E':
          if (scaled) {
            appendScaledExponent(out_, take(FieldValue::Kind::Real).real, w, d);
          } else {
            appendExponent(out_, take(FieldValue::Kind::Real).real, w, d);
          }
          break;
        case 'I':
          appendInteger(out_, take(FieldValue::Kind::Integer).integer, w);
          break;
        default:  // A
          appendText(out_, take(FieldValue::Kind::Text).text, w);
          break;
      }
    }
  }

  std::string& out_;
  std::string_view layout_;
  std::size_t pos_ = 0;
  const FieldValue* next_;
  const FieldValue* end_;
};

}  // namespace

void renderRecord(std::string& out, std::string_view layout,
                  std::initializer_list<FieldValue> values) {
  LayoutWalker(out, layout, values).run();
}

void Destination::write(std::string_view layout,
                        std::initializer_list<FieldValue> values) {
  line_.clear();
  renderRecord(line_, layout, values);
  stream_->write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

}  // namespace gregorian
