/*
 * Keeps the goals in a table indexed by Goal value. The static_assert checks at compile time that
 * row i holds goal i, which goalRow relies on to index directly. goalNamed scans the rows linearly
 * for the word.
 */
#include "study/goals.h"

#include <array>

namespace gregorian {

namespace {

// In the order of Goal.
constexpr std::array<GoalRow, 2> kGoals = {{
    {Goal::ApertureEfficiency, "aperture_efficiency", "aperture_efficiency",
     GoalDirection::Largest, GoalNeeds::StudyFeed},
    {Goal::Gain, "gain", "gain_dbi", GoalDirection::Largest, GoalNeeds::AngularPattern},
}};

constexpr bool inGoalOrder() {
  for (std::size_t i = 0; i < kGoals.size(); ++i) {
    if (static_cast<std::size_t>(kGoals[i].goal) != i) return false;
  }
  return true;
}
static_assert(inGoalOrder(), "kGoals holds one row per Goal, in its order");

}  // namespace

const GoalRow& goalRow(Goal goal) { return kGoals[static_cast<std::size_t>(goal)]; }

std::optional<Goal> goalNamed(std::string_view word) {
  for (const GoalRow& row : kGoals) {
    // Exact, case-sensitive match; an unknown word yields nullopt.
    if (row.word == word) return row.goal;
  }
  return std::nullopt;
}

std::string goalWords() {
  std::array<std::string_view, kGoals.size()> words;
  for (std::size_t i = 0; i < kGoals.size(); ++i) words[i] = kGoals[i].word;
  return quotedAlternatives(words.data(), words.size());
}

std::string_view directionWord(GoalDirection direction) {
  switch (direction) {
    case GoalDirection::Largest:
      return "largest";
  }
  // Reached only for a value outside the enumerators; it gives an empty view.
  return {};
}

std::string quotedAlternatives(const std::string_view* words, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    // The last pair is joined by " or " and the others by ", ": three words give "a", "b" or "c",
    // two give "a" or "b", one gives just "a", and zero give an empty string.
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += "\"" + std::string(words[i]) + "\"";
  }
  return text;
}

}  // namespace gregorian
