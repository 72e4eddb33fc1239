#pragma once
// The goals an optimum may seek, in one table: the word a study names it
// by, the key its value has in the results, which way is better, and what
// a design must hold for it. A new goal is one Goal, one row of kGoals
// (goals.cpp) and its value in goalValue (study_runs/optimum_search.cpp).

#include <optional>
#include <string>
#include <string_view>

#include "study/study.h"

namespace gregorian {

enum class GoalDirection { Largest };

enum class GoalNeeds {
  // A feed of the design: the figure is one of its budget.
  StudyFeed,
  // An angular pattern of that feed: the figure is at its frequency.
  AngularPattern,
};

struct GoalRow {
  Goal goal;
  std::string_view word;  // optimise = "gain"
  std::string_view key;   // "gain_dbi", as the results name the value
  GoalDirection direction;
  GoalNeeds needs;
};

const GoalRow& goalRow(Goal goal);

// The goal a study names, if any is named so.
std::optional<Goal> goalNamed(std::string_view word);

// Every goal's word, quoted, as a refusal lists them: "a", "b" or "c".
std::string goalWords();

// How a log says the direction ("largest").
std::string_view directionWord(GoalDirection direction);

// Quoted words joined as a sentence lists alternatives: "a", "b" or "c".
std::string quotedAlternatives(const std::string_view* words, std::size_t count);

}  // namespace gregorian
