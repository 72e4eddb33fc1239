/*
 * Asker's questions, each looping until an answer passes its checks. prompted writes the prompt
 * and runs one read; an UnreadableAnswer is shown and the prompt repeated at a terminal, and is
 * rethrown otherwise. The range, export, unit and sweep questions add their own limits on top and
 * ask again after a refusal. fileName either asks again or throws a FatalError, as
 * rules_.refusalEndsRun says.
 */
#include "dialog/ask.h"

#include <string>

#include "export/champ_export.h"
#include "format/record.h"
#include "io/fatal_error.h"
#include "io/shown_text.h"

namespace gregorian {

namespace {

// "' That file is the report log; choose another name.'": the reason as a
// sentence of its own, a quote in it written twice.
std::string refusalLayout(std::string_view reason) {
  // The reason becomes a quoted literal of the console layout: "that file's the log" gives "' That
  // file''s the log; choose another name.'".
  std::string layout = "' ";
  for (const char c : reason) {
    layout +=
        layout.size() == 2 && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (c == '\'') layout += c;
  }
  return layout + "; choose another name.'";
}

}  // namespace

template <typename Read>
auto Asker::prompted(std::string_view prompt,
                     std::initializer_list<FieldValue> promptValues, Read read)
    -> decltype(read()) {
  for (;;) {
    console_.write(prompt, promptValues);
    try {
      return read();
    } catch (const UnreadableAnswer& failure) {
      // In a script the unreadable answer leaves unchanged, ending the run above.
      if (!rules_.interactive) throw;
      writeTextLine(console_, failure.what());
    }
  }
}

bool Asker::yes(std::string_view question) {
  // A no (-1) and an answer with no recognised letter (0) are both false; neither asks again.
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
  console_.write("' Too many points: at most ' I7 ' per table'", {rules_.maxRows});
}

SteppedRange Asker::steppedRange(std::string_view prompt, std::string_view what,
                                 float slack) {
  for (;;) {
    float start = 0.0f;
    float stop = 0.0f;
    float step = 0.0f;
    numbers(prompt, {}, what, {start, stop, step});
    // The row limit is tested before the range is built; a refusal asks for all three values
    // again.
    if (!exceedsRowLimit(start, stop, step, slack, rules_.maxRows)) {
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
    // The spline limit is tested first, so a count above both limits gets the node message.
    if (form == ExportForm::SplineObject && count > kMaxChampNodes) {
      // Nodes past the last would be left out of the file without a word.
      console_.write("' Too many nodes: a spline object holds at most ' I3",
                     {kMaxChampNodes});
    } else if (count > rules_.maxRows) {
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
    // readName trims trailing spaces, so a name of spaces alone is blank too and asks again
    // without a message.
    if (name.empty()) continue;
    // Without a refuse function every non-blank name is taken.
    const std::string refusal = refuse ? refuse(name) : std::string();
    if (refusal.empty()) return name;
    if (rules_.refusalEndsRun) {
      // In a study the run ends, naming the shortened name, the question and the reason.
      throw FatalError("cannot take \"" + shownName(name) + "\" as the " +
                       std::string(what) + ": " + refusal);
    }
    console_.write(refusalLayout(refusal));
  }
}

const LengthUnit& Asker::lengthUnit() {
  for (;;) {
    std::int32_t code = 0;
    numbers("' Enter length units: 1 in., 2 ft., 3 mm, 4 m ' $", {}, "length unit",
            {code});
    // An unknown code, for which lengthUnitFor gives null, asks again without a message.
    if (const LengthUnit* unit = lengthUnitFor(code)) return *unit;
  }
}

SweepChoice Asker::sweepChoice() {
  for (;;) {
    std::int32_t code = 0;
    numbers("' Vary: 1 beamwidth, 2 beamwidth level ' $", {}, "sweep choice", {code});
    // Only 1 and 2 are cast to SweepChoice.
    if (code == 1 || code == 2) return static_cast<SweepChoice>(code);
  }
}

}  // namespace gregorian
