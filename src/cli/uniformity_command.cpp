#include "cli/uniformity_command.h"

#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/bench_session.h"
#include "cli/file_arguments.h"
#include "cli/json_writer.h"
#include "cli/number_arguments.h"
#include "cli/offscreen_application.h"
#include "cli/progress_line.h"
#include "cli/terminal_prompts.h"
#include "files/save_report.h"
#include "graphs/uniformity_map.h"
#include "measurement/measurement_texts.h"
#include "measurement/uniformity_run.h"
#include "measurement/uniformity_texts.h"
#include "pages/measure_ids.h"

namespace tintra::cli {
namespace {

using namespace measure;

constexpr const char* kUsage =
    "Usage: tintra-cli uniformity [--levels PERCENT,...] [--max-de2000 N]\n"
    "                             [--max-luminance-deviation PERCENT] [--json] [--map FILE]\n"
    "                             [--report FILE] [--no-prompt] CONNECTION\n"
    "Connects and measures the screen's uniformity as the Measure page does with the probe\n"
    "marker away from the centre: at each of the nine probe positions, centre first, the grey\n"
    "levels given (per cent of full white, 1 to 100; default 100,50) are drawn and read, and\n"
    "each position is compared with the centre: its luminance, its deviation in per cent,\n"
    "Δu'v' and ΔE00. A position passes within the ISO 14861 tolerances, settable: ΔE00 from the\n"
    "centre at most 4 (--max-de2000) and luminance within 10 % of the centre\n"
    "(--max-luminance-deviation). The operator is asked on the terminal to place the probe at\n"
    "each position (Enter: OK, c: cancel), except with --simulate, whose probe follows the\n"
    "marker, or --no-prompt. Prints a table and the verdict, or with --json one JSON document;\n"
    "--map saves the 3 x 3 map of the brightest level as a PNG file. --report writes the\n"
    "Measure page's report to FILE after the run, as its \"Save as..\" does, with its\n"
    "\"Uniformity\" block: a workbook with the map when the name ends in .xlsx, tab-separated\n"
    "text when it ends in .txt. Exit status 0 when every position passes, 1 when one fails, the\n"
    "run does not complete or the report cannot be written, 2 for bad arguments.\n";

constexpr Millis kRunLimit = 2 * 3600 * 1000;  // an operator placing the probe nine times

struct Options {
  ConnectionOptions connection;
  std::vector<int> levels{100, 50};
  UniformityTolerances tolerances;
  bool json = false;
  bool noPrompt = false;
  std::optional<std::filesystem::path> map;
  std::optional<std::filesystem::path> report;
};

std::optional<std::string> parseLevels(std::string_view text, std::vector<int>& levels) {
  levels.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    const auto level = ParseWholeNumberIn(item, 1, 100);
    if (!level)
      return "--levels: '" + std::string(item) + "' is not a whole per cent from 1 to 100";
    if (std::find(levels.begin(), levels.end(), *level) != levels.end())
      return "--levels: " + std::string(item) + " is named twice";
    levels.push_back(static_cast<int>(*level));
    start = comma + 1;
  }
  return std::nullopt;
}

std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  constexpr NumberRange kAboveZero{0.0, false};
  constexpr std::string_view kNotAboveZero = "{option} needs a number above 0, not '{value}'";
  UniformityTolerances& tolerances = options.tolerances;
  OptionTable table;
  AddConnectionOptions(table, options.connection);
  table.flag("--json", options.json)
      .flag("--no-prompt", options.noPrompt)
      .value("--levels", [&](std::string_view,
                             std::string_view list) { return parseLevels(list, options.levels); })
      .value("--max-de2000", NumberIn(kAboveZero, kNotAboveZero,
                                      [&](double limit) { tolerances.maxDeltaE2000 = limit; }))
      .value("--max-luminance-deviation",
             NumberIn(kAboveZero, kNotAboveZero,
                      [&](double limit) { tolerances.maxLuminanceDeviation = limit; }))
      .value("--report", ReportFileName(options.report))
      .value("--map",
             [&](std::string_view option, std::string_view value) -> std::optional<std::string> {
               if (auto problem = FileName(options.map)(option, value)) return problem;
               return CheckPngName(option, *options.map);
             });
  if (auto problem = table.parse(args)) return problem;
  options.tolerances.recommendedDeltaE2000 =
      std::min(options.tolerances.recommendedDeltaE2000, options.tolerances.maxDeltaE2000);
  return CheckConnectionOptions(options.connection);
}

const char* endName(UniformityEnd end) {
  switch (end) {
    case UniformityEnd::Completed:
      return "completed";
    case UniformityEnd::Cancelled:
      return "cancelled";
    case UniformityEnd::StoppedByOperator:
      return "stopped";
    case UniformityEnd::MonitorSilent:
      return "monitor";
    case UniformityEnd::MeterSilent:
      return "meter";
  }
  return "";
}

std::string positionName(int position) {
  return kProbePositionNames[static_cast<std::size_t>(position)];
}

class Uniformity {
 public:
  Uniformity(const Options& options, Session& session, TerminalPrompts& prompts, std::ostream& out,
             std::ostream& err, ProgressLine& progress)
      : options_(options),
        s_(session),
        prompts_(prompts),
        out_(out),
        err_(err),
        progress_(progress) {}

  int run() {
    if (!WaitForFirstReading(s_, "uniformity", err_)) return 1;
    UniformityRun& run = s_.window.uniformity();
    run.settings.levels = options_.levels;
    run.settings.tolerances = options_.tolerances;
    run.settings.askOperator = !options_.connection.simulate && !options_.noPrompt;
    int taken = 0;
    run.onReading = [&](const UniformityReading& r) {
      ++taken;
      progress_.show("uniformity: " + positionName(r.position) + " " +
                     std::to_string(r.levelPercent) + "% " + std::to_string(taken) + "/" +
                     std::to_string(9 * static_cast<int>(options_.levels.size())));
    };
    // As the operator would: the marker away from the centre, then "Measure".
    auto& page = s_.window.measurePage().controls();
    page.get<Button>(kPosition).click();
    s_.loop.runFor(0);
    s_.window.runner().clearOutcome();
    page.get<Button>(kMeasure).click();
    s_.loop.runFor(0);
    if (!run.running() && !run.lastEnd()) {
      // The refusal as the log's line shows it.
      const auto& refused = s_.window.runner().lastOutcome();
      err_ << "tintra-cli uniformity: the run did not start: "
           << (refused ? std::string(LogPrefix(kLogSystem)) + refused->reason : "see the log")
           << '\n';
      return 1;
    }
    if (!s_.loop.runUntil([&] { return !run.running(); }, kRunLimit)) {
      page.get<Button>(kMeasure).click();
      s_.loop.runFor(0);
    }
    progress_.end();
    const UniformityResult& result = run.result();
    const UniformityEnd end = run.lastEnd().value_or(UniformityEnd::StoppedByOperator);
    if (options_.json) {
      writeJson(result, end);
    } else {
      writeText(result);
    }
    if (options_.map && !saveMap(result)) return 1;
    // The window's dialogs are the terminal's; its file dialog takes the scripted answer.
    Session answered{s_.window, s_.loop, prompts_.scripted()};
    if (options_.report && !SaveReportAs(answered, *options_.report, "uniformity", err_)) return 1;
    if (end != UniformityEnd::Completed) {
      err_ << "tintra-cli uniformity: " << OutcomeReason(s_.window) << '\n';
      return 1;
    }
    return result.pass() ? 0 : 1;
  }

 private:
  bool saveMap(const UniformityResult& result) {
    const int brightest = *std::max_element(result.levels.begin(), result.levels.end());
    const QImage image = RenderUniformityMap(UniformityMapOf(result, brightest));
    QSaveFile file(QString::fromStdString(options_.map->string()));
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit()) return true;
    err_ << "tintra-cli uniformity: cannot write " << options_.map->string() << '\n';
    return false;
  }

  void writeText(const UniformityResult& result) {
    out_ << "Uniformity: " << result.measuredPositions << " of 9 positions measured\n";
    out_ << "  Position       Level   Lv cd/m²   Lv dev   Δu'v'    ΔE00\n";
    for (const PositionResult& p : result.positions) {
      char line[160];
      std::snprintf(line, sizeof line, "  %-14s %4d%%  %9.2f  %+6.1f%%  %6.4f  %6.2f  %s\n",
                    positionName(p.position).c_str(), p.levelPercent, p.luminance,
                    p.luminanceDeviation, p.deltaUv, p.deltaE2000,
                    p.position == 0 ? "reference" : (p.pass ? "pass" : "FAIL"));
      out_ << line;
    }
    const UniformityTolerances& t = result.tolerances;
    char verdict[200];
    std::snprintf(verdict, sizeof verdict,
                  "Verdict: %s (ISO 14861: ΔE00 <= %.1f, %.1f recommended; luminance within "
                  "%.0f%% of the centre)\n",
                  result.pass() ? "pass" : "fail", t.maxDeltaE2000, t.recommendedDeltaE2000,
                  t.maxLuminanceDeviation);
    out_ << verdict << uniformity::kGridNote << '\n';
  }

  void writeJson(const UniformityResult& result, UniformityEnd end) {
    JsonWriter json(out_);
    json.beginObject();
    json.booleanField("completed", end == UniformityEnd::Completed);
    json.stringField("end", endName(end));
    json.booleanField("pass", result.pass());
    json.numberField("measuredPositions", result.measuredPositions);
    json.key("levels");
    json.beginArray();
    for (const int level : result.levels) json.number(level);
    json.endArray();
    json.key("tolerances");
    json.beginObject();
    json.numberField("maxDeltaE2000", result.tolerances.maxDeltaE2000);
    json.numberField("recommendedDeltaE2000", result.tolerances.recommendedDeltaE2000);
    json.numberField("maxLuminanceDeviation", result.tolerances.maxLuminanceDeviation);
    json.endObject();
    json.key("positions");
    json.beginArray();
    for (const PositionResult& p : result.positions) {
      json.beginObject();
      json.numberField("position", p.position);
      json.stringField("name", positionName(p.position));
      json.numberField("level", p.levelPercent);
      for (const auto& [name, value] :
           {std::pair{"Lv", p.luminance}, std::pair{"luminanceDeviation", p.luminanceDeviation},
            std::pair{"Δu'v'", p.deltaUv}, std::pair{"ΔE00", p.deltaE2000}}) {
        json.numberField(name, value);
      }
      json.booleanField("pass", p.pass);
      json.booleanField("recommended", p.recommended);
      json.endObject();
    }
    json.endArray();
    json.stringField("note", uniformity::kGridNote);
    json.endObject();
    out_ << '\n';
  }

  const Options& options_;
  Session& s_;
  TerminalPrompts& prompts_;
  std::ostream& out_;
  std::ostream& err_;
  ProgressLine& progress_;
};

}  // namespace

int RunUniformityCommand(std::span<const std::string_view> args, std::istream& in,
                         std::ostream& out, std::ostream& err, bool errIsTerminal) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "uniformity", kUsage, [&] { return parse(args, options); }, out, err))
    return *status;
  // The map is drawn with Qt, which wants its application object for the fonts.
  const auto application = options.map || options.report ? OffscreenGuiApplication() : nullptr;
  ProgressLine progress(err, errIsTerminal);
  TerminalPrompts terminal(in, err);
  return RunConnected(
      options.connection, "uniformity", out, err, [](CTintraDlg&) {},
      [&](Session& session) {
        return Uniformity(options, session, terminal, out, err, progress).run();
      },
      &terminal);
}

StepPreparation PrepareUniformityStep(std::span<const std::string_view> args,
                                      const ConnectionOptions& connection) {
  auto options = std::make_shared<Options>();
  options->connection = connection;
  if (auto problem = parse(args, *options)) return *problem;
  return SessionStep([options](Session& session, std::ostream& out, std::ostream& err) {
    ProgressLine progress(err, false);
    TerminalPrompts terminal(std::cin, err);
    return Uniformity(*options, session, terminal, out, err, progress).run();
  });
}

}  // namespace tintra::cli
