/*
 * Asks questions on the console and reads the answers from the keyboard, repeating each question
 * until it gets a usable answer. prompted writes the prompt and runs one read; when interactive,
 * an unreadable answer is reported and asked again, otherwise the failure propagates. The other
 * methods build on prompted, mostly through numbers, and add their own checks: the row limit
 * maxRows_, the node limit of spline exports, a refusal callback for file names, and the valid
 * codes for units and sweep choice.
 */
#include "driver/ask.h"

#include <string>

#include "export/champ_export.h"
#include "format/record.h"

namespace gregorian {

// The return type is whatever read returns, so one loop serves yes, numbers and fileName; only
// UnreadableAnswer is caught, and any other exception passes through.
template <typename Read>
auto Asker::prompted(std::string_view prompt,
                     std::initializer_list<FieldValue> promptValues, Read read)
    -> decltype(read()) {
  for (;;) {
    console_.write(prompt, promptValues);
    try {
      return read();
    } catch (const UnreadableAnswer& failure) {
      // Not interactive: the same exception is rethrown and ends the run.
      if (!interactive_) throw;
      writeTextLine(console_, failure.what());
    }
  }
}

bool Asker::yes(std::string_view question) {
  // An NYES result of 1 counts as yes; any other value counts as no.
  return prompted(question, {}, [&] { return NYES(keyboard_) == 1; });
}

void Asker::numbers(std::string_view prompt,
                    std::initializer_list<FieldValue> promptValues, std::string_view what,
                    std::initializer_list<NumberSlot> slots) {
  prompted(prompt, promptValues, [&] { keyboard_.readNumbers(what, slots); });
}

float Asker::real(std::string_view prompt, std::string_view what) {
  float value = 0.0f;
  numbers(prompt, {}, what, {value});
  return value;
}

void Asker::refuseTooManyRows() {
  console_.write("' Too many points: at most ' I7 ' per table'", {maxRows_});
}

SteppedRange Asker::steppedRange(std::string_view prompt, std::string_view what,
                                 float slack) {
  for (;;) {
    float start = 0.0f;
    float stop = 0.0f;
    float step = 0.0f;
    numbers(prompt, {}, what, {start, stop, step});
    // The same slack goes to the check and to the range, so an accepted range has no more rows
    // than the check counted.
    if (!exceedsRowLimit(start, stop, step, slack, maxRows_)) {
      return makeSteppedRange(start, stop, step, slack);
    }
    refuseTooManyRows();
  }
}

ExportDiameters Asker::exportDiameters(ExportForm form) {
  for (;;) {
    float start = 0.0f;
    float stop = 0.0f;
    std::int32_t count = 0;
    numbers("' Enter diameter  start,stop,# ' $", {}, "export diameters",
            {start, stop, count});
    // The spline check comes first, so a count over kMaxChampNodes gets the node message even when
    // it also exceeds maxRows_.
    if (form == ExportForm::SplineObject && count > kMaxChampNodes) {
      // Nodes past the last would be left out of the file without a word.
      console_.write("' Too many nodes: a spline object holds at most ' I3",
                     {kMaxChampNodes});
    } else if (count > maxRows_) {
      refuseTooManyRows();
    } else {
      return makeExportDiameters(start, stop, count);
    }
  }
}

std::string Asker::fileName(std::string_view what, const Refusal& refuse) {
  for (;;) {
    const std::string name =
        prompted("' Enter output file ' $", {}, [&] { return keyboard_.readName(what); });
    // An empty name is asked again without a message.
    if (name.empty()) continue;
    // With no callback, any non-empty name is accepted; a callback returns null to accept or a
    // message to print.
    const char* refusal = refuse ? refuse(name) : nullptr;
    if (refusal == nullptr) return name;
    console_.write(refusal);
  }
}

const LengthUnit& Asker::lengthUnit() {
  for (;;) {
    std::int32_t code = 0;
    numbers("' Enter length units: 1 in., 2 ft., 3 mm, 4 m ' $", {}, "length unit",
            {code});
    // lengthUnitFor gives null for an unknown code, and the question is repeated without a
    // message.
    if (const LengthUnit* unit = lengthUnitFor(code)) return *unit;
  }
}

SweepChoice Asker::sweepChoice() {
  for (;;) {
    std::int32_t code = 0;
    numbers("' Vary: 1 beamwidth, 2 beamwidth level ' $", {}, "sweep choice", {code});
    // Codes 1 and 2 match the enumerators Beamwidth = 1 and Level = 2, so the cast is direct.
    if (code == 1 || code == 2) return static_cast<SweepChoice>(code);
  }
}

}  // namespace gregorian
