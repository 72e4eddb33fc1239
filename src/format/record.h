#pragma once
// The record writer: every line the program writes, to the console, the
// report log or an export file, goes through Destination::write with a line
// layout in the classic notation, for example
//   log.write("' Feed Beamwidth: ' F8.2 ' Level (dB): ' F8.2", {bw, level});
// Items: 'literal' (a quote inside is doubled), Fw.d, Ew.d, 1PEw.d, Iw, Aw,
// nX, / and a final $; a count before a descriptor repeats it (2E18.10).
// Items may be separated by blanks or commas.
//
// A layout written many times (a table row) is parsed once into a
// RecordLayout:
//   const RecordLayout row("F16.4 F16.3");
//   for (...) console.write(row, {u, level});

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace gregorian {

// One value for a value-consuming descriptor: a single-precision real, a
// 32-bit integer or a text.
struct FieldValue {
  enum class Kind { Real, Integer, Text };
  Kind kind;
  float real = 0.0f;
  std::int32_t integer = 0;
  std::string_view text;

  FieldValue(float v) : kind(Kind::Real), real(v) {}
  FieldValue(std::int32_t v) : kind(Kind::Integer), integer(v) {}
  FieldValue(std::string_view v) : kind(Kind::Text), text(v) {}
  FieldValue(const char* v) : kind(Kind::Text), text(v) {}
};

// A value-consuming descriptor of a layout: Fw.d, Ew.d, 1PEw.d, Iw or Aw.
struct FieldDescriptor {
  enum class Kind : std::uint8_t { Fixed, Exponent, ScaledExponent, Integer, Text };
  Kind kind;
  int width;
  int digits;  // d of Fw.d, Ew.d and 1PEw.d
};

// A layout parsed and checked once. Every field has its width whatever its
// value, so the line is laid out once: the literal text with blanks where
// the fields go. Rendering copies that line and writes each value over its
// blanks.
class RecordLayout {
 public:
  // Throws std::logic_error for a malformed layout.
  explicit RecordLayout(std::string_view layout);

 private:
  friend void renderRecord(std::string& out, const RecordLayout& layout,
                           std::initializer_list<FieldValue> values);

  struct PlacedField {
    FieldDescriptor descriptor;
    std::size_t offset;  // of its first character in blankLine_
  };

  std::string text_;       // the layout as written, for error messages
  std::string blankLine_;  // the rendered record, fields left blank
  std::vector<PlacedField> fields_;
};

// Renders a layout with its values. A layout ending in $ leaves the record
// open (no line terminator); otherwise the record ends with '\n'. The next
// write to the same destination simply continues where the last one ended,
// so after a prompt the following output continues the prompt's line.
// Throws std::logic_error for a malformed layout or a value list that does
// not match it: both are faults of the calling code, never of user input.
// A string layout is parsed as it is rendered and allocates nothing beyond
// the growth of `out`.
void renderRecord(std::string& out, std::string_view layout,
                  std::initializer_list<FieldValue> values);
// The values are checked against the layout before anything is rendered.
void renderRecord(std::string& out, const RecordLayout& layout,
                  std::initializer_list<FieldValue> values);

// A text destination: the console, the report log or an export file.
class Destination {
 public:
  explicit Destination(std::ostream& stream) : stream_(&stream) {}

  void write(std::string_view layout, std::initializer_list<FieldValue> values = {});
  void write(const RecordLayout& layout, std::initializer_list<FieldValue> values = {});

  std::ostream& stream() { return *stream_; }

 private:
  void flushLine();

  std::ostream* stream_;
  std::string line_;  // reused so that table rows do not allocate
};

// Writes text as one whole line, whatever it holds: messages, help and
// warnings, whose length is known only when they are written.
void writeTextLine(Destination& out, std::string_view text);

}  // namespace gregorian
