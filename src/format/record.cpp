/*
 * Parses line layouts and renders records from them. LayoutParser walks a layout once and reports
 * literals, blanks and fields to a sink. LineSink appends text and writes each value into freshly
 * appended blanks as parsing goes, while the Recorder inside RecordLayout builds a blank line and
 * each field's offset for reuse. The RecordLayout overload of renderRecord checks the count and
 * kinds of all values first, then copies the blank line and writes each field over it. Destination
 * clears its reused line, renders into it and hands it to its stream in one write; a malformed
 * layout or mismatched values throw std::logic_error.
 */
#include "format/record.h"

#include <cctype>
#include <stdexcept>
#include <string>

#include "format/fields.h"

namespace gregorian {

namespace {

// Every message quotes the whole layout, so the faulty call can be found by its text; no position
// within the layout is given.
[[noreturn]] void fail(std::string_view layout, const char* why) {
  throw std::logic_error(std::string("layout \"") + std::string(layout) + "\": " + why);
}

// Walks a layout once and hands its items to a sink: sink.literal(text) for
// literal text and line ends, sink.blanks(n) for nX, sink.field(descriptor)
// for every copy of a value-consuming descriptor. Both the string path
// (rendering as it parses) and RecordLayout (recording) use it, so the two
// accept exactly the same layouts.
template <typename Sink>
class LayoutParser {
 public:
  LayoutParser(std::string_view layout, Sink& sink) : layout_(layout), sink_(sink) {}

  // A '$' only marks the record open, and any item after it fails, so it can only come last.
  // Without it a newline is appended once the layout is exhausted: "I3 /" with 5 gives "  5", a
  // newline from '/', then the final newline.
  void run() {
    bool open = false;
    while (skipSeparators()) {
      if (open) fail(layout_, "'$' must end the layout");
      const char c = layout_[pos_];
      if (c == '\'') {
        literal();
      } else if (c == '/') {
        sink_.literal("\n");
        ++pos_;
      } else if (c == '$') {
        open = true;
        ++pos_;
      } else {
        descriptor();
      }
    }
    if (!open) sink_.literal("\n");
  }

 private:
  // Returns whether an item remains. Blanks and commas are interchangeable and may repeat, so
  // "F8.2,,  I3" reads as two items.
  bool skipSeparators() {
    while (pos_ < layout_.size() && (layout_[pos_] == ' ' || layout_[pos_] == ',')) {
      ++pos_;
    }
    return pos_ < layout_.size();
  }

  // A doubled quote inside stands for one quote: the text is handed over in
  // the pieces between them.
  void literal() {
    // Skips the opening quote; start marks the first character of the current piece of text.
    ++pos_;
    std::size_t start = pos_;
    for (;;) {
      if (pos_ >= layout_.size()) fail(layout_, "unterminated literal");
      if (layout_[pos_] != '\'') {
        ++pos_;
        continue;
      }
      // For 'it''s' the first piece handed over is "it'", up to and including the first quote of
      // the pair; pos_ then jumps past both quotes, and the next piece "s" ends at the closing
      // quote. An empty literal '' hands over one empty piece.
      const bool doubled = pos_ + 1 < layout_.size() && layout_[pos_ + 1] == '\'';
      // The first quote of a doubled pair is kept with the text before it.
      sink_.literal(layout_.substr(start, pos_ - start + (doubled ? 1 : 0)));
      pos_ += doubled ? 2 : 1;
      if (!doubled) return;
      start = pos_;
    }
  }

  // Reads an unsigned decimal number; -1 when there is none. Counts and
  // widths beyond any line's length are typing errors in the layout.
  int number() {
    constexpr int kLargest = 9999;
    int value = -1;
    while (pos_ < layout_.size() &&
           std::isdigit(static_cast<unsigned char>(layout_[pos_]))) {
      // value starts at -1 so that "no digits" differs from 0; the first digit replaces it, so
      // "12" gives 1 then 12. Checking after each digit keeps value at most 99999, well inside
      // int.
      value = (value < 0 ? 0 : value * 10) + (layout_[pos_] - '0');
      if (value > kLargest) fail(layout_, "number too large");
      ++pos_;
    }
    return value;
  }

  char letter() {
    if (pos_ >= layout_.size()) fail(layout_, "descriptor expected");
    // Consumes the character even when it is no descriptor letter; upper-casing makes f8.2 and
    // F8.2 the same.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(layout_[pos_++])));
  }

  void descriptor() {
    int count = number();
    char kind = letter();
    bool scaled = false;
    // In 1PE10.3 the first number is the scale factor, so a repeat count comes after the P:
    // 1P2E10.3 gives two scaled fields.
    if (kind == 'P') {
      if (count != 1) fail(layout_, "only 1P is supported");
      scaled = true;
      count = number();
      kind = letter();
      if (kind != 'E') fail(layout_, "1P applies to E only");
    }
    // No count means one copy, so "X" alone is one blank.
    if (count < 0) count = 1;
    if (kind != 'F' && kind != 'E' && kind != 'I' && kind != 'A' && kind != 'X') {
      fail(layout_, "unknown descriptor");
    }
    if (kind == 'X') {
      sink_.blanks(static_cast<std::size_t>(count));
      return;
    }
    // The width must follow the letter directly: "F 8.2" fails here because number() stops at the
    // blank.
    const int w = number();
    if (w < 1) fail(layout_, "field width expected");
    int d = 0;
    if (kind == 'F' || kind == 'E') {
      if (pos_ >= layout_.size() || layout_[pos_] != '.') fail(layout_, "'.d' expected");
      ++pos_;
      d = number();
      if (d < 0) fail(layout_, "digit count expected");
      // Ew.0 would leave "0." with no digit, while 1PEw.0 still has its leading digit, so only the
      // unscaled form needs d >= 1.
      if (kind == 'E' && !scaled && d == 0) fail(layout_, "E needs a mantissa digit");
    }
    using Kind = FieldDescriptor::Kind;
    const Kind field = kind == 'F'   ? Kind::Fixed
                       : kind == 'E' ? (scaled ? Kind::ScaledExponent : Kind::Exponent)
                       : kind == 'I' ? Kind::Integer
                                     : Kind::Text;
    // Each copy is reported separately, so 2E18.10 consumes two values just as E18.10 E18.10
    // would.
    for (int i = 0; i < count; ++i) sink_.field(FieldDescriptor{field, w, d});
  }

  std::string_view layout_;
  Sink& sink_;
  std::size_t pos_ = 0;
};

// Fixed, Exponent and ScaledExponent all take a real; the default covers those three.
FieldValue::Kind valueKind(FieldDescriptor::Kind kind) {
  switch (kind) {
    case FieldDescriptor::Kind::Integer:
      return FieldValue::Kind::Integer;
    case FieldDescriptor::Kind::Text:
      return FieldValue::Kind::Text;
    default:
      return FieldValue::Kind::Real;
  }
}

// Writes a value over the field's blanks; its kind has been checked
// against the descriptor.
void writeField(char* field, const FieldDescriptor& f, const FieldValue& v) {
  switch (f.kind) {
    case FieldDescriptor::Kind::Fixed:
      writeFixed(field, v.real, f.width, f.digits);
      break;
    case FieldDescriptor::Kind::Exponent:
      writeExponent(field, v.real, f.width, f.digits);
      break;
    case FieldDescriptor::Kind::ScaledExponent:
      writeScaledExponent(field, v.real, f.width, f.digits);
      break;
    case FieldDescriptor::Kind::Integer:
      writeInteger(field, v.integer, f.width);
      break;
    case FieldDescriptor::Kind::Text:
      writeText(field, v.text, f.width);
      break;
  }
}

// Renders while parsing: each field takes the next value.
class LineSink {
 public:
  LineSink(std::string& out, std::string_view layout,
           std::initializer_list<FieldValue> values)
      : out_(out), layout_(layout), next_(values.begin()), end_(values.end()) {}

  void literal(std::string_view text) { out_.append(text); }
  void blanks(std::size_t n) { out_.append(n, ' '); }
  void field(const FieldDescriptor& field) {
    if (next_ == end_) fail(layout_, "fewer values than fields");
    const FieldValue& v = *next_++;
    if (v.kind != valueKind(field.kind)) {
      fail(layout_, "value of the wrong kind for its field");
    }
    // Blanks are appended first and the value written over them, the same in-place path as
    // RecordLayout rendering, so both paths give identical fields. The pointer is taken after the
    // append, which may reallocate out_.
    const std::size_t at = out_.size();
    out_.append(static_cast<std::size_t>(field.width), ' ');
    writeField(out_.data() + at, field, v);
  }
  // Checked only once parsing has finished, so surplus values are detected after every field has
  // taken one.
  bool allTaken() const { return next_ == end_; }

 private:
  std::string& out_;
  std::string_view layout_;
  const FieldValue* next_;
  const FieldValue* end_;
};

}  // namespace

RecordLayout::RecordLayout(std::string_view layout) : text_(layout) {
  struct Recorder {
    RecordLayout& r;
    void literal(std::string_view text) { r.blankLine_.append(text); }
    void blanks(std::size_t n) { r.blankLine_.append(n, ' '); }
    void field(const FieldDescriptor& field) {
      // The offset is the blank line's length before the field's blanks are added, so it points at
      // the field's first character: in "'x=' F8.2" the field gets offset 2.
      r.fields_.push_back({field, r.blankLine_.size()});
      blanks(static_cast<std::size_t>(field.width));
    }
  } recorder{*this};
  LayoutParser<Recorder>(text_, recorder).run();
}

void renderRecord(std::string& out, std::string_view layout,
                  std::initializer_list<FieldValue> values) {
  LineSink sink(out, layout, values);
  LayoutParser<LineSink>(layout, sink).run();
  if (!sink.allTaken()) fail(layout, "more values than fields");
}

void renderRecord(std::string& out, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values) {
  const std::size_t n = layout.fields_.size();
  // Counts and kinds are all checked before out is touched, so a mismatch throws with out
  // unchanged.
  if (values.size() < n) fail(layout.text_, "fewer values than fields");
  if (values.size() > n) fail(layout.text_, "more values than fields");
  const FieldValue* v = values.begin();
  for (std::size_t i = 0; i < n; ++i) {
    if (v[i].kind != valueKind(layout.fields_[i].descriptor.kind)) {
      fail(layout.text_, "value of the wrong kind for its field");
    }
  }
  const std::size_t start = out.size();
  out.append(layout.blankLine_);
  // Taken after the append, which may reallocate. Offsets count from start, since out may already
  // hold text from an earlier open record.
  char* line = out.data() + start;
  for (std::size_t i = 0; i < n; ++i) {
    writeField(line + layout.fields_[i].offset, layout.fields_[i].descriptor, v[i]);
  }
}

void Destination::write(std::string_view layout,
                        std::initializer_list<FieldValue> values) {
  // Clearing keeps line_'s capacity, so repeated writes stop allocating once the longest line has
  // been seen. The line is rendered completely before anything reaches the stream, so a write that
  // throws emits nothing.
  line_.clear();
  renderRecord(line_, layout, values);
  flushLine();
}

void Destination::write(const RecordLayout& layout,
                        std::initializer_list<FieldValue> values) {
  line_.clear();
  renderRecord(line_, layout, values);
  flushLine();
}

void Destination::flushLine() {
  // The whole line goes out in one stream write; after a '$' layout there is no trailing newline,
  // and the next write continues on the same line.
  stream_->write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

void writeTextLine(Destination& out, std::string_view text) {
  // A width of zero would fail the parser's width check, so empty text is written as the empty
  // literal, which still ends the line.
  if (text.empty()) {
    out.write("''");
    return;
  }
  // The width is the text's own length, so the field neither truncates nor pads; the layout string
  // is built anew on each call.
  out.write("A" + std::to_string(text.size()), {text});
}

}  // namespace gregorian
