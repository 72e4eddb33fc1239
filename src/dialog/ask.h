#pragma once
// The questions of the dialog, one helper per kind: yes/no, numbers, a
// stepped range with its row count, the diameters of an export, a file name,
// the length unit and the sweep choice. Each writes its prompt to the console
// and reads the answer; refusals and asking again happen here and nowhere
// else.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dialog/keyboard.h"
#include "dialog_method/sweep.h"
#include "export/surface.h"
#include "format/record.h"
#include "geometry/length_unit.h"
#include "geometry/range.h"

namespace gregorian {

// How the questions treat an answer they cannot take.
struct AskRules {
  // At a terminal, an answer that cannot be read is shown and the whole
  // question asked again; in a script it ends the run.
  bool interactive = false;
  // A range or count of more than maxRows rows is refused and asked again.
  std::int32_t maxRows = 0;
  // Answers written in advance (a study's): a file name refused ends the
  // run, since the next line answers another question.
  bool refusalEndsRun = false;
};

class Asker {
 public:
  Asker(Keyboard& keyboard, Destination& console, AskRules rules)
      : keyboard_(keyboard), console_(console), rules_(rules) {}

  // A line of the dialog that asks nothing.
  void tell(std::string_view line) { console_.write(line); }

  // True only for an answer whose first recognised letter means yes.
  bool yes(std::string_view question);

  // The prompt (a layout ending in $, with its values) and the numbers read
  // into slots in free form; what names them in messages.
  void numbers(std::string_view prompt, std::initializer_list<FieldValue> promptValues,
               std::string_view what, std::initializer_list<NumberSlot> slots);
  float real(std::string_view prompt, std::string_view what);

  // start, stop and step with the row count that slack gives them.
  SteppedRange steppedRange(std::string_view prompt, std::string_view what, float slack);

  // start and stop diameters and a count; a spline object holds at most
  // kMaxChampNodes nodes.
  enum class ExportForm { ProfileTable, SplineObject };
  ExportDiameters exportDiameters(ExportForm form);

  // A file name, asked again when blank or when refuse gives a reason (as
  // "that file is the report log"), which is shown before asking again.
  using Refusal = std::function<std::string(const std::string& name)>;
  std::string fileName(std::string_view what, const Refusal& refuse = {});

  // A code 1 to 4; other codes ask again.
  const LengthUnit& lengthUnit();

  // 1 or 2; other choices ask again.
  SweepChoice sweepChoice();

 private:
  // Writes the prompt and runs read; at a terminal an unreadable answer is
  // shown and both are repeated.
  template <typename Read>
  auto prompted(std::string_view prompt, std::initializer_list<FieldValue> promptValues,
                Read read) -> decltype(read());

  void refuseTooManyRows();

  Keyboard& keyboard_;
  Destination& console_;
  AskRules rules_;
};

}  // namespace gregorian
