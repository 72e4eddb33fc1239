#pragma once
// The values of a study read from TOML nodes, with the KEY=VALUE overrides
// applied: numbers with the text they were written as, ranges, lists and
// series of values, free values, texts, flags and lists of tables. A fault
// becomes an error with its place, and the reader concerned returns nothing.

#include <stdexcept>

namespace gregorian {

// toml++ 3.3 guards a precondition of its own parser with an assertion that
// malformed input reaches (a table header such as "[}" or "[[["): the
// assertion throws this instead of ending the program, and the reader
// refuses the file as it refuses any other that is not TOML.
struct TomlParserFault : std::logic_error {
  using std::logic_error::logic_error;
};
// Out of line: where the library's function cannot throw, a failed check
// still ends the program, as the assertion did.
[[noreturn]] void throwTomlParserFault(const char* check);

}  // namespace gregorian

// The library turns its assertions into assumptions under NDEBUG, which
// would make such input undefined behaviour: they stay checks here.
#pragma push_macro("NDEBUG")
#undef NDEBUG
#define TOML_ASSERT(expr) \
  ((expr) ? static_cast<void>(0) : ::gregorian::throwTomlParserFault(#expr))
#include <toml++/toml.h>
#pragma pop_macro("NDEBUG")

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "study/key_path.h"
#include "study/study.h"

namespace gregorian {

// One KEY=VALUE argument with its value parsed.
struct Override {
  std::int32_t number = 0;
  OverrideKey target;
  std::string document;  // "v=VALUE": the value's positions refer to it
  toml::table parsed;
  // Its key stood somewhere (bare) or its table or list was met (a path).
  bool reached = false;

  const toml::node* value() const { return parsed.get("v"); }
  bool matches(const std::string& path, std::string_view name) const {
    return name == target.key && (target.bare || target.parent == path);
  }
  bool adds(const std::string& path) const {
    return target.bare ? path.empty() && isTopLevelKey(target.key)
                       : target.parent == path;
  }
};

// A key of a table with the value that holds after the overrides.
struct Entry {
  std::string key;
  std::string path;
  const toml::node* node = nullptr;
  std::int32_t argument = 0;  // where node comes from: 0 the file, else an override
  Place keyPlace;             // where the key stands: orders trade-study keys
  Place place;                // where the value stands
};

// The keys of one table, each taken once by the reader that knows it; the
// rest are unknown.
class Entries {
 public:
  void add(Entry entry) {
    list_.push_back(std::move(entry));
    taken_.push_back(false);
  }
  std::optional<Entry> take(std::string_view key) {
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (!taken_[i] && list_[i].key == key) {
        taken_[i] = true;
        return list_[i];
      }
    }
    return std::nullopt;
  }
  std::vector<Entry> rest() const {
    std::vector<Entry> left;
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (!taken_[i]) left.push_back(list_[i]);
    }
    return left;
  }

 private:
  std::vector<Entry> list_;
  std::vector<bool> taken_;
};

// One table of a list of tables ([[design]]).
struct TableItem {
  const toml::table* table = nullptr;
  std::string path;
  std::int32_t argument = 0;
  Place place;
};

class TomlValues {
 public:
  // Parses the overrides of study (their faults are the first errors); text
  // is the study file's.
  TomlValues(std::string_view text, Study& study);

  void error(const Place& place, std::string what) {
    errors_.push_back({place, where(study_, place), std::move(what)});
  }
  // Records what as an error unless it is empty; true when it was recorded.
  bool refused(const Place& place, std::string what);
  const std::vector<StudyError>& errors() const { return errors_; }

  // The keys of table (at path, read from argument) after the overrides
  // replaced and added what they name.
  Entries entriesOf(const toml::table& table, const std::string& path,
                    std::int32_t argument, const Place& place);
  // Every key not taken is unknown where it stands.
  void refuseRest(const Entries& entries, std::string_view where);

  // A number: a single value, or a trade-study list or series (an axis), or
  // where optimisable a free value; the value the field holds.
  std::optional<Real> number(const Entry& entry, const FieldRef& field, bool optimisable);
  // [start, stop, step] or [start, stop, count], or a list of them.
  std::optional<StepRange> stepRange(const Entry& entry, const FieldRef& field);
  std::optional<CountRange> countRange(const Entry& entry, const FieldRef& field);
  std::optional<Text> text(const Entry& entry);
  std::optional<Text> fileName(const Entry& entry);
  std::optional<bool> flag(const Entry& entry);
  // [[name]]: each table with its path; a path ending in an index replaces
  // one.
  std::optional<std::vector<TableItem>> tableList(const Entry& entry);

  // Once the whole study is read: overrides that applied nowhere are
  // errors, and the study's axes are put in the file's order.
  void finish();

 private:
  std::string_view sourceText(std::int32_t argument) const;
  std::optional<Real> realOf(const toml::node& node, std::int32_t argument,
                             const Place& place, std::string_view key);
  std::optional<Real> singleReal(const toml::node& node, const Entry& entry,
                                 std::string_view key);
  std::optional<Whole> wholeOf(const toml::node& node, std::int32_t argument,
                               const Place& place);
  std::optional<Real> listed(const Entry& entry, const toml::array& list,
                             const FieldRef& field);
  std::optional<Real> interval(const Entry& entry, const toml::table& table,
                               const FieldRef& field, bool optimisable);
  std::optional<StepRange> stepTriple(const Entry& entry, const toml::array& list,
                                      const Place& place, const FieldRef& field);
  std::optional<CountRange> countTriple(const Entry& entry, const toml::array& list,
                                        const Place& place, const FieldRef& field);
  void addAxis(const Entry& entry, Axis axis) {
    axes_.emplace_back(entry.keyPlace, std::move(axis));
  }

  std::string_view text_;
  Study& study_;
  std::vector<Override> overrides_;
  std::vector<StudyError> errors_;
  std::vector<std::pair<Place, Axis>> axes_;  // with the place of the key
};

}  // namespace gregorian
