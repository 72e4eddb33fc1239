/*
 * Reads a study's numbers, ranges, names and flags from parsed TOML, applying numbered override
 * arguments on top of the file, and reports each fault with its place instead of stopping. The
 * constructor parses each override's value into its own one-key document, and entriesOf merges a
 * table's own keys with the later overrides that replace or add keys at its path, marking which
 * overrides were reached. The readers turn an entry into a value and check it against the rules in
 * study_rules. Varied values are collected as axes and free values are stored on the study. finish
 * must come last: it reports overrides that reached nothing and moves the axes into the study,
 * ordered by place.
 */
#include "study/toml_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "format/typed_number.h"
#include "io/shown_text.h"
#include "study/key_depth.h"
#include "study/study_rules.h"

namespace gregorian {

// The constructor catches this exception and reports the value as not TOML.
void throwTomlParserFault(const char* check) { throw TomlParserFault(check); }

// Returns a message and sets place to the first key deeper than kMaxTomlDepth, or returns empty
// and leaves place untouched. The place it sets has argument 0 and the key's line and column.
std::string tooDeepKey(std::string_view text, Place& place) {
  const std::optional<SourcePosition> deep = keyDeeperThan(text, kMaxTomlDepth);
  if (!deep) return {};
  place = {0, deep->line, deep->column};
  return "a dotted key or table header of more than " + std::to_string(kMaxTomlDepth) +
         " parts: keys nest no deeper than values";
}

namespace {

Place placeOf(const toml::source_region& source, std::int32_t argument,
              const Place& fallback) {
  if (argument > 0) return {argument, 0, 0};
  if (source.begin.line == 0) return fallback;
  return {0, source.begin.line, source.begin.column};
}

// Whether a number's text is a zero: no digit but 0 before its exponent.
bool isZero(std::string_view token) {
  // For example, "0.0e5" has mantissa "0.0" and counts as zero, while "1e-50" has mantissa "1" and
  // does not.
  const std::string_view mantissa = token.substr(0, token.find_first_of("eE"));
  return mantissa.find_first_of("123456789") == std::string_view::npos;
}

// Exactly three numbers; integers and floats may be mixed.
bool isNumberTriple(const toml::array& list) {
  return list.size() == 3 &&
         std::all_of(list.begin(), list.end(),
                     [](const toml::node& n) { return n.is_number(); });
}

// A list of lists varies a key whose single value is a list.
bool isListOfLists(const toml::array& list) {
  // An empty list is not a list of lists, so [] goes on to the triple check and is refused there.
  return !list.empty() && std::all_of(list.begin(), list.end(),
                                      [](const toml::node& n) { return n.is_array(); });
}

}  // namespace

TomlValues::TomlValues(std::string_view text, Study& study) : text_(text), study_(study) {
  for (std::size_t i = 0; i < study_.overrides.size(); ++i) {
    Override o;
    // Overrides are numbered from 1 in study_.overrides order; argument 0 is left for the study
    // file itself.
    o.number = static_cast<std::int32_t>(i + 1);
    std::string wrong = splitOverride(study_.overrides[i], o.target);
    if (wrong.empty()) {
      // Wrapping the value as key v lets any TOML value, including an array or an inline table,
      // parse as a one-key document. Its depth is checked before the parser sees it.
      o.document = "v=" + o.target.value;
      Place deep;
      wrong = tooDeepKey(o.document, deep);
    }
    if (wrong.empty()) {
      try {
        o.parsed =
            toml::parse(std::string_view(o.document), std::string_view("argument"));
        // A value such as 1, a newline and w=2 becomes the document "v=1\nw=2", which has two
        // top-level keys and is refused.
        if (o.parsed.size() != 1 || o.value() == nullptr) wrong = "one value only";
      } catch (const toml::parse_error& failure) {
        wrong =
            "the value is not TOML: " + shownText(failure.description(), kShownLength);
      } catch (const TomlParserFault&) {
        wrong = "the value is not TOML";
      }
    }
    if (!wrong.empty()) {
      error({o.number, 0, 0}, wrong);
      // Kept for the numbering, on a path no table has: it applies nowhere.
      o.target = {false, "\n", "\n", {}};
      // Marked reached so that finish does not report it a second time.
      o.reached = true;
    }
    overrides_.push_back(std::move(o));
  }
  // The documents stay where they are from here on.
  for (const Override& o : overrides_) overrideTexts_.emplace_back(o.document);
}

// Turns a rule's message into an error at place; true means the caller drops the value.
bool TomlValues::refused(const Place& place, std::string what) {
  if (what.empty()) return false;
  error(place, std::move(what));
  return true;
}

// Argument 0 is the study file and argument n is the nth override document. There is no bounds
// check, so argument must be 0 or an Override's number.
const SourceText& TomlValues::sourceText(std::int32_t argument) const {
  if (argument == 0) return text_;
  return overrideTexts_[static_cast<std::size_t>(argument - 1)];
}

Entries TomlValues::entriesOf(const toml::table& table, const std::string& path,
                              std::int32_t argument, const Place& place) {
  // Keys come in the table's own order, followed by each key that a later override adds, each
  // listed once.
  Entries entries;
  std::vector<std::string> keys;
  for (auto&& [key, node] : table) keys.emplace_back(key.str());
  for (const Override& o : overrides_) {
    // Only overrides numbered above argument apply, so a table that itself came from override 2 is
    // not touched by overrides 1 or 2.
    if (o.number > argument && o.adds(path) && !table.contains(o.target.key)) {
      if (std::find(keys.begin(), keys.end(), o.target.key) == keys.end())
        keys.push_back(o.target.key);
    }
  }
  for (Override& o : overrides_) {
    // A dotted override counts as reached once its parent table is read, whether or not it changes
    // anything there.
    if (!o.target.bare && o.target.parent == path) o.reached = true;
  }
  for (const std::string& key : keys) {
    Entry entry;
    entry.key = key;
    entry.path = joinedPath(path, key);
    entry.argument = argument;
    if (const auto found = table.find(key); found != table.end()) {
      entry.node = &found->second;
      entry.keyPlace = placeOf(found->first.source(), argument, place);
      entry.place = placeOf(found->second.source(), argument, entry.keyPlace);
    }
    // Each later argument works on what the earlier left.
    for (Override& o : overrides_) {
      if (o.number <= argument) continue;
      // A key the table holds takes the overrides that match its path; a missing key takes only
      // those that add it at this path.
      const bool applies = entry.node != nullptr ? o.matches(path, key)
                                                 : o.target.key == key && o.adds(path);
      if (!applies) continue;
      // A key that exists only through overrides is placed at the first override that gives it,
      // because node is no longer null after that.
      if (entry.node == nullptr) entry.keyPlace = {o.number, 0, 0};
      entry.node = o.value();
      entry.argument = o.number;
      entry.place = {o.number, 0, 0};
    }
    if (entry.node == nullptr) continue;
    for (Override& o : overrides_) {
      // A bare override names a key anywhere, so it counts as reached as soon as any table holds
      // or gains that key.
      if (o.target.bare && o.target.key == key) o.reached = true;
    }
    entries.add(std::move(entry));
  }
  return entries;
}

// Call this after taking every known key: whatever the readers did not take is reported as
// unknown, at the key's own place.
void TomlValues::refuseRest(const Entries& entries, std::string_view where) {
  for (const Entry& entry : entries.rest()) {
    error(entry.keyPlace, "unknown key " + named(entry.key) + " " + std::string(where));
  }
}

std::optional<Real> TomlValues::realOf(const toml::node& node, std::int32_t argument,
                                       const Place& place, std::string_view key) {
  const toml::source_position begin = node.source().begin;
  std::string token(sourceText(argument).numberTokenAt(begin.line, begin.column));
  // The typed text is kept with its underscores removed, so 1_000.5 is read and kept as 1000.5.
  std::erase(token, '_');
  float value = 0.0f;
  // When the token does not parse as a real, an integer is read through its decimal form, so 0x1F
  // becomes "31"; any other failure is refused.
  if (!parseReal(token, value)) {
    // A hexadecimal, octal or binary integer: its decimal digits.
    if (!node.is_integer()) {
      error(place, named(key) + " must be a finite number");
      return std::nullopt;
    }
    token = std::to_string(node.as_integer()->get());
    parseReal(token, value);
  }
  if (!std::isfinite(value)) {
    error(place, named(key) + " lies beyond the single-precision range");
    return std::nullopt;
  }
  // For example, 1e-50 becomes 0 in float, but its mantissa 1 shows it was not typed as zero;
  // 0.0e3 passes.
  if (value == 0.0f && !isZero(token)) {
    // The value used would not be the value given.
    error(place, named(key) + " is " + shownText(token, kShownLength) +
                     ", which rounds to 0 in single precision");
    return std::nullopt;
  }
  return Real{value, token, place};
}

// Reads one part of a { } table; the part must be a number, and is placed at its node or else at
// the entry.
std::optional<Real> TomlValues::singleReal(const toml::node& node, const Entry& entry,
                                           std::string_view key) {
  const Place place = placeOf(node.source(), entry.argument, entry.place);
  if (!node.is_number()) {
    error(place, named(key) + " must be a number");
    return std::nullopt;
  }
  return realOf(node, entry.argument, place, key);
}

// Counts must be TOML integers that fit in int32; a float such as 10.0 is refused as not whole.
std::optional<Whole> TomlValues::wholeOf(const toml::node& node, std::int32_t argument,
                                         const Place& place) {
  if (!node.is_integer()) {
    error(place, "the count must be a whole number");
    return std::nullopt;
  }
  const std::int64_t value = node.as_integer()->get();
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    error(place, "the count is out of range");
    return std::nullopt;
  }
  const toml::source_position begin = node.source().begin;
  std::string token(sourceText(argument).numberTokenAt(begin.line, begin.column));
  std::erase(token, '_');
  std::int32_t parsed = 0;
  // The typed token is kept only if it reads back as the same integer, so a count of 0x10 keeps
  // the text "16".
  if (!parseInteger(token, parsed) || parsed != value) token = std::to_string(value);
  return Whole{static_cast<std::int32_t>(value), token, place};
}

std::optional<Real> TomlValues::number(const Entry& entry, const FieldRef& field,
                                       bool optimisable) {
  const toml::node& node = *entry.node;
  // Returns a plain number, the first item of a list, the start of a series, or a free value's
  // min. Lists and series also record an axis.
  if (node.is_number()) {
    std::optional<Real> value = realOf(node, entry.argument, entry.place, entry.key);
    if (value && refused(entry.place, realRule(field.field, value->value)))
      return std::nullopt;
    return value;
  }
  if (const toml::array* list = node.as_array()) return listed(entry, *list, field);
  if (const toml::table* table = node.as_table()) {
    return interval(entry, *table, field, optimisable);
  }
  error(entry.place, named(entry.key) + " must be a number");
  return std::nullopt;
}

std::optional<Real> TomlValues::listed(const Entry& entry, const toml::array& list,
                                       const FieldRef& field) {
  // An empty list is refused outright, so front() below always has an item.
  if (list.empty()) {
    error(entry.place, named(entry.key) + " is an empty list");
    return std::nullopt;
  }
  Axis axis{field, entry.path, entry.place, {}, {}, {}, {}};
  for (const toml::node& item : list) {
    const Place place = placeOf(item.source(), entry.argument, entry.place);
    if (!item.is_number()) {
      error(place, named(entry.key) + " must be a number or a list of numbers");
      return std::nullopt;
    }
    std::optional<Real> value = realOf(item, entry.argument, place, entry.key);
    if (!value || refused(place, realRule(field.field, value->value)))
      return std::nullopt;
    axis.reals.push_back(*value);
  }
  // The first item stands as the entry's value, and the whole list becomes one axis.
  const Real first = axis.reals.front();
  addAxis(entry, std::move(axis));
  return first;
}

std::optional<Real> TomlValues::interval(const Entry& entry, const toml::table& table,
                                         const FieldRef& field, bool optimisable) {
  Entries entries = entriesOf(table, entry.path, entry.argument, entry.place);
  // Any of from, to or step makes a series even when min or max is also present; those are then
  // reported as unknown keys in a series.
  const bool series =
      table.contains("from") || table.contains("to") || table.contains("step");
  const bool free = !series && (table.contains("min") || table.contains("max"));
  if (!series && !free) {
    error(entry.place, named(entry.key) +
                           " must be a number, a list of numbers or { from, to, step }");
    return std::nullopt;
  }
  // Only callers that pass optimisable may leave a value free.
  if (free && !optimisable) {
    error(entry.place, named(entry.key) + " cannot be left free");
    return std::nullopt;
  }
  // Taking a part removes it from entries, so refuseRest afterwards sees only unknown keys.
  const auto part = [&](std::string_view key) -> std::optional<Real> {
    std::optional<Entry> found = entries.take(key);
    if (!found) {
      error(entry.place, named(entry.key) + " lacks " + named(key));
      return std::nullopt;
    }
    return singleReal(*found->node, *found, key);
  };
  if (free) {
    // Both parts and the unknown keys are checked before returning, so a single read reports every
    // fault.
    const std::optional<Real> min = part("min");
    const std::optional<Real> max = part("max");
    refuseRest(entries, "in a free value");
    if (!min || !max || refused(entry.place, freeRule(field.field, *min, *max)))
      return std::nullopt;
    // Free values go onto the study, not into the axes.
    study_.freeValues.push_back({field, entry.path, entry.place, *min, *max});
    return min;
  }
  const std::optional<Real> from = part("from");
  const std::optional<Real> to = part("to");
  const std::optional<Real> step = part("step");
  refuseRest(entries, "in a series");
  // All three parts are read before this check, so each missing or bad part is reported.
  if (!from || !to || !step) return std::nullopt;
  const StepRange range{*from, *to, *step, entry.place};
  if (refused(entry.place, seriesRule(field.field, range))) return std::nullopt;
  addAxis(entry, Axis{field, entry.path, entry.place, {}, range, {}, {}});
  return from;
}

std::optional<StepRange> TomlValues::stepTriple(const Entry& entry,
                                                const toml::array& list,
                                                const Place& place,
                                                const FieldRef& field) {
  if (!isNumberTriple(list)) {
    error(place, named(entry.key) + " must be [start, stop, step]");
    return std::nullopt;
  }
  std::optional<Real> parts[3];
  for (std::size_t i = 0; i < 3; ++i) {
    parts[i] = realOf(*list.get(i), entry.argument,
                      placeOf(list.get(i)->source(), entry.argument, place), entry.key);
    if (!parts[i]) return std::nullopt;
  }
  // Each part went through realOf, so the range keeps the text exactly as typed.
  const StepRange range{*parts[0], *parts[1], *parts[2], place};
  if (refused(place, stepRangeRule(field.field, range))) return std::nullopt;
  return range;
}

std::optional<CountRange> TomlValues::countTriple(const Entry& entry,
                                                  const toml::array& list,
                                                  const Place& place,
                                                  const FieldRef& field) {
  if (!isNumberTriple(list)) {
    error(place, named(entry.key) + " must be [start, stop, count]");
    return std::nullopt;
  }
  const auto at = [&](std::size_t i) {
    return placeOf(list.get(i)->source(), entry.argument, place);
  };
  const std::optional<Real> start =
      realOf(*list.get(0), entry.argument, at(0), entry.key);
  const std::optional<Real> stop = realOf(*list.get(1), entry.argument, at(1), entry.key);
  // The count goes through wholeOf, so it must be a whole number within int32.
  const std::optional<Whole> count = wholeOf(*list.get(2), entry.argument, at(2));
  if (!start || !stop || !count) return std::nullopt;
  const CountRange range{*start, *stop, *count, place};
  if (refused(place, countRangeRule(field.field, range))) return std::nullopt;
  return range;
}

std::optional<StepRange> TomlValues::stepRange(const Entry& entry,
                                               const FieldRef& field) {
  const toml::array* list = entry.node->as_array();
  if (list == nullptr) {
    error(entry.place, named(entry.key) + " must be [start, stop, step]");
    return std::nullopt;
  }
  // A flat triple is one range. A list of triples makes an axis over ranges: [[0,1,0.1],[0,2,0.5]]
  // gives an axis of two ranges.
  if (!isListOfLists(*list)) return stepTriple(entry, *list, entry.place, field);
  Axis axis{field, entry.path, entry.place, {}, {}, {}, {}};
  for (const toml::node& item : *list) {
    const Place place = placeOf(item.source(), entry.argument, entry.place);
    // isListOfLists has checked that every item is an array, so as_array is not null here.
    std::optional<StepRange> range = stepTriple(entry, *item.as_array(), place, field);
    if (!range) return std::nullopt;
    axis.stepRanges.push_back(*range);
  }
  const StepRange first = axis.stepRanges.front();
  addAxis(entry, std::move(axis));
  return first;
}

std::optional<CountRange> TomlValues::countRange(const Entry& entry,
                                                 const FieldRef& field) {
  const toml::array* list = entry.node->as_array();
  if (list == nullptr) {
    error(entry.place, named(entry.key) + " must be [start, stop, count]");
    return std::nullopt;
  }
  // Same split as in stepRange: one triple, or an axis of count ranges.
  if (!isListOfLists(*list)) return countTriple(entry, *list, entry.place, field);
  Axis axis{field, entry.path, entry.place, {}, {}, {}, {}};
  for (const toml::node& item : *list) {
    const Place place = placeOf(item.source(), entry.argument, entry.place);
    std::optional<CountRange> range = countTriple(entry, *item.as_array(), place, field);
    if (!range) return std::nullopt;
    axis.countRanges.push_back(*range);
  }
  const CountRange first = axis.countRanges.front();
  addAxis(entry, std::move(axis));
  return first;
}

std::optional<Text> TomlValues::text(const Entry& entry) {
  const toml::value<std::string>* value = entry.node->as_string();
  if (value == nullptr) {
    error(entry.place, named(entry.key) + " must be text in quotes");
    return std::nullopt;
  }
  return Text{value->get(), entry.place};
}

std::optional<Text> TomlValues::fileName(const Entry& entry) {
  std::optional<Text> name = text(entry);
  // Text that is not a string has already been reported by text, so the name rule runs only on a
  // string.
  if (name && refused(entry.place, fileNameRule(name->value))) return std::nullopt;
  return name;
}

std::optional<bool> TomlValues::flag(const Entry& entry) {
  const toml::value<bool>* value = entry.node->as_boolean();
  if (value == nullptr) {
    error(entry.place, named(entry.key) + " must be true or false");
    return std::nullopt;
  }
  return value->get();
}

// Every item must be a table, and items are numbered from 1 in their paths.
std::optional<std::vector<TableItem>> TomlValues::tableList(const Entry& entry) {
  const toml::array* list = entry.node->as_array();
  if (list == nullptr || !std::all_of(list->begin(), list->end(),
                                      [](const toml::node& n) { return n.is_table(); })) {
    error(entry.place, named(entry.key) + " must be a list of tables: [[" +
                           headerOf(entry.path) + "]]");
    return std::nullopt;
  }
  std::vector<TableItem> items;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const toml::node* item = list->get(i);
    const std::string index = std::to_string(i + 1);
    TableItem table{nullptr, joinedPath(entry.path, index), entry.argument,
                    placeOf(item->source(), entry.argument, entry.place)};
    // A path ending in an index replaces that table of the list.
    for (Override& o : overrides_) {
      if (o.target.bare || o.target.parent != entry.path || o.target.key != index)
        continue;
      o.reached = true;
      // An override that names this index is reached even when it is numbered too low to apply.
      if (o.number <= table.argument) continue;
      item = o.value();
      table.argument = o.number;
      table.place = {o.number, 0, 0};
    }
    table.table = item->as_table();
    if (table.table == nullptr) {
      // Only an override can put a non-table here; the item is skipped and the other items are
      // still read.
      error(table.place, table.path + " must be a table");
      continue;
    }
    items.push_back(table);
  }
  return items;
}

void TomlValues::finish() {
  for (const Override& o : overrides_) {
    if (o.reached) continue;
    const OverrideKey& target = o.target;
    // A bare key matched nowhere; an index path names a missing list item; any other path names a
    // table the study does not have.
    error({o.number, 0, 0},
          target.bare ? named(target.key) + " stands nowhere in the study"
          : isIndex(target.key)
              ? "the study has no " + joinedPath(target.parent, target.key)
              : "the study has no " + target.parent);
  }
  // The stable sort keeps axes with equal places in the order they were added.
  std::stable_sort(axes_.begin(), axes_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [keyPlace, axis] : axes_) study_.axes.push_back(std::move(axis));
  axes_.clear();
}

}  // namespace gregorian
