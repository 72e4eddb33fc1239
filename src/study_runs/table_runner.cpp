#include "study_runs/table_runner.h"

#include <algorithm>
#include <limits>
#include <map>
#include <thread>

#include "format/record.h"
#include "io/fatal_error.h"
#include "io/session_files.h"
#include "io/shown_text.h"
#include "numerics/ordered_blocks.h"
#include "report/figure_study.h"
#include "report/warnings.h"
#include "study/combinations.h"
#include "study/study_values.h"
#include "study_runs/progress_bar.h"
#include "study_runs/results_table.h"
#include "study_runs/row_evaluation.h"
#include "study_runs/study_detail.h"
#include "study_runs/study_file_plan.h"
#include "study_runs/warning_tally.h"

namespace gregorian {

namespace {

// Blocks small enough that every thread has many and the progress bar
// moves, large enough that handing them over costs nothing.
constexpr std::uint64_t kBlocksPerThread = 16;
constexpr std::uint64_t kLargestBlock = 64;

// One feed's efficiencies at one value of the key a picture is drawn over.
struct FigureSample {
  std::size_t design = 0;
  std::size_t feed = 0;
  EfficiencyPoint point;
};

// The rows of consecutive combinations, formatted by the thread that
// computed them.
struct RowBlock {
  std::string csv;
  std::string json;
  std::uint64_t combinations = 0;
  std::uint64_t rows = 0;
  std::uint64_t impossible = 0;
  std::uint64_t beamsCut = 0;  // rows whose beam figures have a warning
  WarningTally feedWarnings;
  std::vector<FigureSample> samples;
};

// Whether a row's beam figures lack some figure that visible space or the
// work's bound left unknown (the row's beam_warning says which).
std::uint64_t beamsCutShort(const CombinationResults& results) {
  std::uint64_t rows = 0;
  for (const FeedResults& feed : results.feeds) {
    bool cut = false;
    for (const FrequencyFigures& f : feed.frequencies) {
      cut = cut || !beamWarnings(f.frequencyGHz, f.figures).empty();
    }
    rows += cut ? 1 : 0;
  }
  return rows;
}

// The key a picture of the efficiencies is drawn over: the study's one
// trade-study key, when it is a number (not a range).
std::optional<std::size_t> plottedAxis(const Study& study) {
  if (study.axes.size() != 1) return std::nullopt;
  const Axis& axis = study.axes.front();
  if (axis.reals.empty() && !axis.series) return std::nullopt;
  return 0;
}

// The key's name with its unit, for the picture's axis.
std::string valueLabel(const Study& study, Field field) {
  const std::string key(keyOf(field));
  const std::string_view unit = unitLabel(study, studyValue(field).unit);
  return unit.empty() ? key : key + " (" + std::string(unit) + ")";
}

std::vector<FigureSample> samplesOf(const Study& study, const CombinationResults& results,
                                    std::size_t axisIndex) {
  const Axis& axis = study.axes[axisIndex];
  std::vector<FigureSample> samples;
  if (!axisApplies(axis, results.design) || results.values.designs.empty())
    return samples;
  // The value as typed, in double precision ("+100" included).
  const double x = accurateValue(axis.real(results.choices[axisIndex]));
  const std::size_t feeds = results.values.designs.front().feeds.size();
  for (std::size_t f = 0; f < feeds; ++f) {
    FigureSample sample{results.design, f, {x, {}}};
    sample.point.efficiency.fill(std::numeric_limits<double>::quiet_NaN());
    if (results.possible && f < results.feeds.size()) {
      const FeedBudget& b = results.feeds[f].budget;
      sample.point.efficiency = {b.spilloverEfficiency, b.illuminationEfficiency,
                                 b.phaseEfficiency, b.blockageEfficiency,
                                 b.apertureEfficiency};
    }
    samples.push_back(sample);
  }
  return samples;
}

// The pictures of the efficiencies, one per design and feed, into the
// pictures folder; returns their names as shown.
std::vector<std::string> writeEfficiencyFigures(const StudyContext& context,
                                                ReportFiles& files,
                                                const std::vector<FigureSample>& samples,
                                                std::size_t axisIndex) {
  const Study& study = context.study;
  std::map<std::pair<std::size_t, std::size_t>, EfficiencyFigure> figures;
  for (const FigureSample& sample : samples) {
    EfficiencyFigure& figure = figures[{sample.design, sample.feed}];
    figure.points.push_back(sample.point);
  }
  std::vector<std::string> written;
  if (figures.empty()) return written;
  const std::filesystem::path& folder = *context.outputs.plotsFolder;
  files.createFolder(folder, "pictures folder");
  const Axis& axis = study.axes[axisIndex];
  for (auto& [key, figure] : figures) {
    const std::string which = "design " + std::to_string(key.first + 1) + ", feed " +
                              std::to_string(key.second + 1);
    figure.title =
        "Efficiencies against " + std::string(keyOf(axis.field.field)) + ": " + which;
    figure.xLabel = valueLabel(study, axis.field.field);
    figure.xName = std::string(keyOf(axis.field.field));
    figure.caption.push_back(shownName(study.fileName) + ": " + axis.path + ", " +
                             std::to_string(figure.points.size()) + " values");
    const std::string stem = efficiencyPictureStem(key.first + 1, key.second + 1);
    const std::unique_ptr<ReportFile> svg =
        files.create(folder / (stem + ".svg"), "picture file");
    svg->stream() << efficiencySvg(figure);
    const std::unique_ptr<ReportFile> csv =
        files.create(folder / (stem + ".csv"), "picture data file");
    csv->stream() << efficiencyCsv(figure);
    svg->commit();
    csv->commit();
    written.push_back(shownName((*context.typed.plotsFolder / (stem + ".svg")).string()));
  }
  return written;
}

// The part of the combinations a shard runs: K of N equal parts, the
// remainder spread so that the parts differ by one at most.
struct Part {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};

Part partOf(std::uint64_t total, const std::optional<Shard>& shard) {
  if (!shard) return {0, total};
  // total is at most a million and K, N below 2^32: no product overflows.
  const std::uint64_t first = total * (shard->index - 1) / shard->count;
  const std::uint64_t end = total * shard->index / shard->count;
  return {first, end - first};
}

unsigned threadCount(const StudyCommand& command) {
  if (command.threads > 0) return command.threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

std::string plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The values a combination takes from the trade-study keys, for its heading
// in the log.
std::string chosenValues(const Study& study, const Combination& combination) {
  std::string text;
  for (std::size_t a = 0; a < study.axes.size(); ++a) {
    const Axis& axis = study.axes[a];
    if (!axisApplies(axis, combination.design)) continue;
    text += (text.empty() ? "" : ", ") + axis.path + " = " +
            axis.text(combination.choices[a]);
  }
  return text;
}

bool hasExports(const Study& study) {
  return std::any_of(study.designs.begin(), study.designs.end(),
                     [](const StudyDesign& d) {
                       return d.subTable || d.subSpline || d.mainTable || d.mainSpline;
                     });
}

// The log of a trade study: what was studied and where the results are,
// then, with detail, each combination's sections as the dialog writes them.
class StudyLog {
 public:
  explicit StudyLog(std::ostream& stream) : out_(stream) {}

  void line(const std::string& text) { writeTextLine(out_, " " + text); }
  void text(const std::string& bytes) { out_.stream() << bytes; }

 private:
  Destination out_;
};

// Every combination of the part computed on every core, its rows written
// in order to csv and json; the pictures' samples (of figureAxis) kept.
RowBlock writeRows(const StudyContext& context, const MeasuredPatterns& patterns,
                   const ResultsTable& table, const Part& part,
                   const std::optional<std::size_t>& figureAxis, ReportFile& csvFile,
                   ReportFile& jsonFile, std::ostream& err,
                   std::vector<FigureSample>& samples) {
  const Study& study = context.study;
  const unsigned threads = threadCount(context.command);
  const std::uint64_t blockSize = std::clamp<std::uint64_t>(
      part.count / (threads * kBlocksPerThread), 1, kLargestBlock);
  std::ostream& csv = csvFile.stream();
  std::ostream& json = jsonFile.stream();
  RowBlock sums;
  ProgressBar progress(err, part.count, context.progress);
  runInOrder<RowBlock>(
      part.first, part.count, threads, blockSize,
      [&](std::uint64_t from, std::uint64_t to) {
        RowBlock block;
        for (std::uint64_t k = from; k < to; ++k) {
          const CombinationResults results = computeCombination(study, k, patterns);
          block.rows += table.appendRows(results, block.csv, block.json);
          if (figureAxis) {
            const std::vector<FigureSample> found =
                samplesOf(study, results, *figureAxis);
            block.samples.insert(block.samples.end(), found.begin(), found.end());
          }
          if (!results.possible) ++block.impossible;
          block.beamsCut += beamsCutShort(results);
          block.feedWarnings.add(results);
          ++block.combinations;
        }
        return block;
      },
      [&](RowBlock& block) {
        csv << block.csv;
        json << block.json;
        sums.combinations += block.combinations;
        sums.rows += block.rows;
        sums.impossible += block.impossible;
        sums.beamsCut += block.beamsCut;
        sums.feedWarnings.merge(block.feedWarnings);
        samples.insert(samples.end(), block.samples.begin(), block.samples.end());
        progress.update(sums.combinations);
      });
  progress.finish();
  return sums;
}

// The log's account of the run, then, with detail, each combination's
// sections as the dialog writes them. False when a section's dialog failed
// (it said why on err).
bool writeStudyLog(const StudyContext& context, StudyLog& log, std::uint64_t total,
                   const Part& part, const RowBlock& sums, std::ostream& err) {
  const Study& study = context.study;
  log.line("Study " + shownName(study.fileName) + ": " +
           plural(total, "combination", "combinations") + " of " +
           plural(study.designs.size(), "design", "designs"));
  if (context.command.shard) {
    log.line("Shard " + std::to_string(context.command.shard->index) + " of " +
             std::to_string(context.command.shard->count) + ": " +
             (part.count == 0 ? std::string("no combinations")
                              : "combinations " + std::to_string(part.first + 1) +
                                    " to " + std::to_string(part.first + part.count)));
  }
  for (const Axis& axis : study.axes) {
    log.line("Varied: " + axis.path + ", " + plural(axis.size(), "value", "values"));
  }
  log.line("Results: " + shownName(context.names.table) + " and " +
           shownName(context.names.rows) + ", " + plural(sums.rows, "row", "rows"));
  log.line("Designs that cannot be built: " + std::to_string(sums.impossible));
  if (hasExports(study)) {
    // Every combination would write the same names.
    log.line("Surface exports: none in a trade study; a study of one design writes them");
  }
  if (study.detail) {
    for (std::uint64_t k = part.first; k < part.first + part.count; ++k) {
      const Combination combination = locateCombination(study, k);
      log.text("\n");
      log.line("Combination " + std::to_string(k + 1) + " of " + std::to_string(total) +
               ": " + chosenValues(study, combination));
      std::string sections;
      std::optional<std::filesystem::path> sectionPictures;
      if (context.outputs.plotsFolder) {
        sectionPictures = *context.outputs.plotsFolder / combinationFolderName(k + 1);
      }
      if (!dialogLogOf(combinationStudy(study, combination), err, sectionPictures,
                       context.outputs.budget, sections))
        return 2;
      log.text(sections);
    }
  }
  return true;
}

// What the rows lack, as warnings on standard error.
void warnOfGaps(const RowBlock& sums, std::ostream& err) {
  if (sums.impossible > 0) {
    writeAccountLine(err, "gregorian: warning: " + std::to_string(sums.impossible) +
                              " of " + std::to_string(sums.combinations) +
                              " combinations are no design that can be built: their "
                              "rows hold nulls");
  }
  if (sums.beamsCut > 0) {
    writeAccountLine(err, "gregorian: warning: " + plural(sums.beamsCut, "row", "rows") +
                              " of " + std::to_string(sums.rows) +
                              (sums.beamsCut == 1 ? " lacks" : " lack") +
                              " beam figures that lie beyond visible space or could not "
                              "be resolved: the column beam_warning says why");
  }
  for (const std::string& line : sums.feedWarnings.lines())
    writeAccountLine(err, "gregorian: warning: " + line);
}

}  // namespace

int runTableStudy(const StudyContext& context, std::ostream& out, std::ostream& err) {
  const Study& study = context.study;
  MeasuredPatterns patterns;
  if (const std::string fault = patterns.load(study, context.folder); !fault.empty()) {
    writeAccountLine(err, "gregorian: " + fault);
    return 2;
  }
  const std::uint64_t total = combinationCount(study);
  const Part part = partOf(total, context.command.shard);
  const ResultsTable table(study);
  SessionFiles files(context.folder, context.standardFiles());
  RowBlock sums;
  std::vector<FigureSample> samples;
  std::vector<std::string> pictures;
  const std::optional<std::size_t> figureAxis =
      context.outputs.plotsFolder ? plottedAxis(study) : std::nullopt;
  try {
    const std::unique_ptr<ReportFile> csv =
        files.create(context.folder / context.names.table, "results table");
    const std::unique_ptr<ReportFile> json =
        files.create(context.folder / context.names.rows, "results file");
    csv->stream() << table.csvHeader();
    json->stream() << table.jsonHeader(
        {context.study.fileName, total, part.first, part.count});
    sums =
        writeRows(context, patterns, table, part, figureAxis, *csv, *json, err, samples);

    const std::unique_ptr<ReportFile> logFile =
        files.create(context.folder / context.names.log, "report log");
    StudyLog log(logFile->stream());
    if (!writeStudyLog(context, log, total, part, sums, err)) return 2;
    if (figureAxis)
      pictures = writeEfficiencyFigures(context, files, samples, *figureAxis);
    csv->commit();
    json->commit();
    logFile->commit();
  } catch (const FatalError& failure) {
    writeAccountLine(err, std::string("gregorian: ") + failure.what());
    return 2;
  }

  warnOfGaps(sums, err);
  std::vector<std::string> wrote = context.plan.shownOutputs();
  wrote.insert(wrote.end(), pictures.begin(), pictures.end());
  writeWrote(out, wrote);
  writeAccountLine(out, plural(sums.rows, "row", "rows") + " of " +
                            plural(sums.combinations, "combination", "combinations"));
  return 0;
}

}  // namespace gregorian
