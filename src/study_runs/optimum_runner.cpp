#include "study_runs/optimum_runner.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "format/record.h"
#include "io/fatal_error.h"
#include "io/session_files.h"
#include "io/shown_text.h"
#include "report/warnings.h"
#include "study/goals.h"
#include "study_runs/optimum_search.h"
#include "study_runs/results_table.h"
#include "study_runs/row_evaluation.h"
#include "study_runs/study_detail.h"
#include "study_runs/study_file_plan.h"

namespace gregorian {

namespace {

constexpr int kSchema = 1;

std::string jsonString(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false,
                                   nlohmann::json::error_handler_t::replace);
}

std::string shortest(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// Where no design within the bounds had the goal there is no optimum.
bool hasOptimum(const DesignOptimum& optimum) { return !std::isnan(optimum.value); }

// Why a design has no optimum.
std::string noOptimum(Goal goal) {
  return "no design within the bounds has a value of " + std::string(goalKey(goal)) +
         " (none can be built, or the feed lights none)";
}

// "feed_angle = 131.25, level = 11.5"
std::string chosenText(const DesignOptimum& optimum) {
  std::string text;
  for (std::size_t i = 0; i < optimum.free.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::string(keyOf(optimum.free[i].field.field)) +
            " = " + optimum.chosen[i].text;
  }
  return text.empty() ? "no free values" : text;
}

// The design's row with what the search adds in front: the free values'
// keys (their values are the row's own, under those keys), the goal's
// value and the number of designs the search tried.
std::string optimumObject(const ResultsTable& table, const DesignOptimum& optimum,
                          Goal goal) {
  std::string free = "[";
  for (std::size_t i = 0; i < optimum.free.size(); ++i) {
    free +=
        (i == 0 ? "\"" : ",\"") + std::string(keyOf(optimum.free[i].field.field)) + "\"";
  }
  free += "]";
  std::string row = table.jsonRow(optimum.results, optimum.feed);
  if (!hasOptimum(optimum)) {
    // The row holds the study's inputs, where the free values stand at the
    // middle of the box: no value was chosen.
    nlohmann::ordered_json values = nlohmann::ordered_json::parse(row);
    for (const FreeValue& value : optimum.free)
      values[std::string(keyOf(value.field.field))] = nullptr;
    row = values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  return "{\"free\":" + free + ",\"goal\":\"" + std::string(goalKey(goal)) +
         "\",\"value\":" + shortest(optimum.value) +
         ",\"evaluations\":" + std::to_string(optimum.evaluations) + "," + row.substr(1);
}

// The optimum's file: each design's row after what the search adds.
void writeOptimumFile(std::ostream& json, const Study& study, const ResultsTable& table,
                      const std::vector<DesignOptimum>& optima, Goal goal) {
  json << "{\"type\":\"optimum\",\"schema\":" << kSchema
       << ",\"study\":" << jsonString(study.fileName) << ",\"designs\":[\n";
  for (std::size_t i = 0; i < optima.size(); ++i) {
    json << optimumObject(table, optima[i], goal)
         << (i + 1 < optima.size() ? ",\n" : "\n");
  }
  json << "]}\n";
}

// The log: each design's optimum, then, with detail, the dialog's sections
// of each optimum (with --plots, its pictures). False when a section's
// dialog failed (it said why on err).
bool writeOptimumLog(std::ostream& stream, const StudyContext& context,
                     const std::vector<DesignOptimum>& optima, Goal goal,
                     std::ostream& err) {
  const Study& study = context.study;
  Destination log(stream);
  writeTextLine(log, " Optimum of " + shownName(study.fileName) + ": the " +
                         std::string(directionWord(goalRow(goal).direction)) + " " +
                         std::string(goalKey(goal)));
  for (const DesignOptimum& optimum : optima) {
    const std::string found = hasOptimum(optimum) ? chosenText(optimum) + ", " +
                                                        std::string(goalKey(goal)) + " " +
                                                        shortest(optimum.value)
                                                  : "no optimum, " + noOptimum(goal);
    writeTextLine(log, " Design " + std::to_string(optimum.design + 1) + ", feed " +
                           std::to_string(optimum.feed + 1) + ": " + found + " (" +
                           std::to_string(optimum.evaluations) + " designs tried)");
  }
  if (!study.detail && !context.outputs.plotsFolder) return true;
  for (const DesignOptimum& optimum : optima) {
    if (!hasOptimum(optimum)) continue;
    std::string sections;
    std::optional<std::filesystem::path> pictures;
    if (context.outputs.plotsFolder) {
      pictures = *context.outputs.plotsFolder / optimumFolderName(optimum.design + 1);
    }
    if (!dialogLogOf(optimum.results.values, err, pictures, context.outputs.budget,
                     sections))
      return false;
    if (study.detail) stream << sections;
  }
  return true;
}

// Each design's optimum on out; on err, what it lacks.
void writeOptimumAccount(const std::vector<DesignOptimum>& optima, Goal goal,
                         std::ostream& out, std::ostream& err) {
  for (const DesignOptimum& optimum : optima) {
    const std::string design = "design " + std::to_string(optimum.design + 1);
    // What the feed's budget cannot say there, as the row's feed_warning.
    if (optimum.feed < optimum.results.feeds.size()) {
      for (const std::string& text : optimum.results.feeds[optimum.feed].warnings)
        writeAccountLine(err, "gregorian: warning: " + design + ": " + text);
    }
    if (!hasOptimum(optimum)) {
      writeAccountLine(out, "optimum of " + design + ": none");
      writeAccountLine(err, "gregorian: warning: " + design + ": " + noOptimum(goal) +
                                ": its optimum is null");
      continue;
    }
    writeAccountLine(out, "optimum of " + design + ": " + chosenText(optimum) + ", " +
                              std::string(goalKey(goal)) + " " + shortest(optimum.value));
    // Beam figures of the optimum that visible space leaves empty, as the
    // row's beam_warning says.
    for (const FrequencyFigures& f : optimum.results.feeds[optimum.feed].frequencies) {
      for (const std::string& text : beamWarnings(f.frequencyGHz, f.figures)) {
        writeAccountLine(err, "gregorian: warning: " + design + ": " + text);
      }
    }
  }
}

}  // namespace

int runOptimumStudy(const StudyContext& context, std::ostream& out, std::ostream& err) {
  const Study& study = context.study;
  MeasuredPatterns patterns;
  if (const std::string fault = patterns.load(study, context.folder); !fault.empty()) {
    writeAccountLine(err, "gregorian: " + fault);
    return 2;
  }
  const Goal goal = study.optimise->goal;
  const std::vector<DesignOptimum> optima = findOptima(study, patterns);
  const ResultsTable table(study);
  SessionFiles files(context.folder, context.standardFiles());
  try {
    const std::unique_ptr<ReportFile> result =
        files.create(context.folder / context.names.optimum, "optimum's file");
    writeOptimumFile(result->stream(), study, table, optima, goal);
    const std::unique_ptr<ReportFile> logFile =
        files.create(context.folder / context.names.log, "report log");
    if (!writeOptimumLog(logFile->stream(), context, optima, goal, err)) return 2;
    result->commit();
    logFile->commit();
  } catch (const FatalError& failure) {
    writeAccountLine(err, std::string("gregorian: ") + failure.what());
    return 2;
  }

  writeOptimumAccount(optima, goal, out, err);
  std::vector<std::string> wrote = context.plan.shownOutputs();
  if (context.outputs.plotsFolder) {
    // The pictures of each optimum, as the dialog draws them.
    for (const DesignOptimum& optimum : optima) {
      if (!hasOptimum(optimum)) continue;
      wrote.push_back(shownName((*context.typed.plotsFolder /
                                 optimumFolderName(optimum.design + 1) / "index.html")
                                    .string()));
    }
  }
  writeWrote(out, wrote);
  return 0;
}

}  // namespace gregorian
