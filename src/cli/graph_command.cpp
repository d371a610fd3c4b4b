/*
 * Implements the graph subcommand: parses the options, reads and parses the points file, then
 * drives a CGraph offscreen and saves its picture. Argument and input problems exit with 2 before
 * any Qt object exists, and only a failed write gives 1. The graph is configured in a fixed order:
 * size, selected set and gamut flag first, then the points, then the mode, then Paint before
 * SaveGraphImage.
 */
#include "cli/graph_command.h"

#include <QSize>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/file_arguments.h"
#include "cli/number_arguments.h"
#include "cli/offscreen_application.h"
#include "cli/option_table.h"
#include "cli/point_file.h"
#include "color/color_space.h"
#include "graphs/cgraph.h"
#include "graphs/chart_geometry.h"
#include "graphs/graph_image.h"
#include "platform/text_file.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli graph --mode gamma|gamma-normalised|xy|uv --points FILE --out FILE.png\n"
    "                        [--gamut NAME] [--labels patches|temperatures] [--size WxH]\n"
    "Draws the points of FILE as the Measure page's graph does. Chart modes read lines\n"
    "\"x y Y\" (Y is not drawn), gamma modes lines \"level Y\" (level 0-255, Y in cd/m2; the\n"
    "fitted curve takes point n as measured at level 17n). Blank lines and lines starting\n"
    "with # are skipped. --gamut draws the target triangle of NAME (BT.709, SMPTE-C, EBU,\n"
    "NTSC, D-Cinema, BT.2020, Native) on the charts. --labels names the chart points as the\n"
    "colour patches or the colour-temperature series. --size defaults to the chart's own\n"
    "size (512x512 for uv, 482x531 otherwise).\n";

// `labels` is the point-label set passed to FeedChartPoints; `labelled` records that --labels was
// given, and it alone decides whether SaveGraphImage shows labels.
struct Options {
  std::optional<GraphMode> mode;
  std::string pointsFile;
  std::string outFile;
  std::optional<ColorSpaceId> gamut;
  std::uint32_t labels = 0;
  bool labelled = false;
  std::optional<QSize> size;
};

// Both spellings of the normalised gamma mode are accepted; any other name gives nullopt, which
// the --mode taker turns into a message.
std::optional<GraphMode> modeNamed(std::string_view name) {
  if (name == "gamma") return GraphMode::GammaLv;
  if (name == "gamma-normalised" || name == "gamma-normalized") return GraphMode::GammaNormalized;
  if (name == "xy") return GraphMode::CieXy;
  if (name == "uv") return GraphMode::CieUv;
  return std::nullopt;
}

bool isChart(GraphMode mode) {
  return mode == GraphMode::CieXy || mode == GraphMode::CieUv;
}

// A chart at its own size; the gamma views as large as the xy chart.
QSize defaultSize(GraphMode mode) {
  const ChartGeometry& chart = mode == GraphMode::CieUv ? kUvChart : kXyChart;
  return {chart.width, chart.height};
}

// Splits at the first 'x': "800x600" gives width 800 and height 600. "800" has no 'x', and "0x600"
// or "9000x600" fall outside 1..8192, so they fail and leave options.size unset.
bool parseSize(std::string_view text, Options& options) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto w = ParseWholeNumber(text.substr(0, x));
  const auto h = ParseWholeNumber(text.substr(x + 1));
  constexpr int kLargest = 8192;
  if (!w || !h || *w < 1 || *h < 1 || *w > kLargest || *h > kLargest) return false;
  options.size = QSize(*w, *h);
  return true;
}

// Parses the options; a message for the first bad one.
std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  OptionTable table({.missingValue = "option {option} needs a value", .pairsOnly = true});
  table
      .value("--mode",
             [&](std::string_view, std::string_view value) -> std::optional<std::string> {
               options.mode = modeNamed(value);
               if (!options.mode) return "unknown mode '" + std::string(value) + "'";
               return std::nullopt;
             })
      .value("--points", AnyText([&](std::string_view file) { options.pointsFile = file; }))
      .value("--out", AnyText([&](std::string_view file) { options.outFile = file; }))
      .value("--gamut",
             [&](std::string_view, std::string_view value) -> std::optional<std::string> {
               options.gamut = ColorSpaceFromName(value);
               if (!options.gamut) return "unknown colour space '" + std::string(value) + "'";
               return std::nullopt;
             })
      .value("--labels", ChoiceOf(
                             {"patches", "temperatures"},
                             [&](std::size_t labels) {
                               // Index 0 of the choices is "patches", so any other index picks the
                               // colour-temperature series.
                               options.labels =
                                   labels == 0 ? kColorPatchPoints : kColorTemperaturePoints;
                               options.labelled = true;
                             },
                             "unknown labels '{value}' (patches or temperatures)"))
      .value("--size", [&](std::string_view, std::string_view value) -> std::optional<std::string> {
        if (!parseSize(value, options)) return "bad size '" + std::string(value) + "' (WxH)";
        return std::nullopt;
      });
  // Required options are checked only after every given option has parsed, so a bad value is
  // reported before a missing option.
  if (auto problem = table.parse(args)) return problem;
  if (!options.mode) return "--mode is required";
  if (options.pointsFile.empty()) return "--points is required";
  if (options.outFile.empty()) return "--out is required";
  // The .png check's result is the function's result: a message for a wrong name, or nullopt when
  // all options are good.
  return CheckPngName("--out", options.outFile);
}

}  // namespace

int RunGraphCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  // Help is recognised only as the first argument; a later "--help" goes through the option table
  // like any other word.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  Options options;
  if (auto problem = parse(args, options)) {
    err << "tintra-cli graph: " << *problem << '\n';
    return 2;
  }
  // A read error, including a file over kPointFileMaxBytes, gives status 2 like a bad argument.
  const FileRead file = ReadRegularFile(options.pointsFile, kPointFileMaxBytes);
  if (file.error) {
    err << "tintra-cli graph: cannot read " << options.pointsFile
        << (file.error == FileReadError::TooLarge ? " (larger than 1 MiB)" : "") << '\n';
    return 2;
  }
  const PointFileRead points =
      ReadPointFile(file.bytes, isChart(*options.mode) ? PointKind::Chart : PointKind::Gamma);
  if (points.problem) {
    err << "tintra-cli graph: " << options.pointsFile << ":" << *points.problem << '\n';
    return 2;
  }
  // The Qt application object is made only once all input is valid, and it stays alive in `app`
  // through painting and saving.
  const auto app = OffscreenGuiApplication();
  CGraph graph(0);
  const QSize size = options.size.value_or(defaultSize(*options.mode));
  graph.setClientSize(size.width(), size.height());
  // Without --gamut, set 0 is selected and the gamut hidden; with it, the colour space's numeric
  // id is both the selected set and the set the points are fed into.
  const int set = options.gamut ? static_cast<int>(*options.gamut) : 0;
  graph.setSelectedSet(set);
  graph.setShowGamut(options.gamut.has_value());
  if (isChart(*options.mode)) {
    graph.FeedChartPoints(set, points.first, points.second, options.labels);
  } else {
    graph.FeedGammaPoints(set, points.first, points.second);
  }
  graph.setMode(*options.mode);
  graph.Paint();
  // Labels are shown only when --labels was given, although the default labels value 0 is still
  // fed to the chart.
  const PointLabels labels = options.labelled ? PointLabels::Shown : PointLabels::Hidden;
  if (!SaveGraphImage(graph, options.outFile, labels)) {
    err << "tintra-cli graph: cannot write " << options.outFile << '\n';
    return 1;
  }
  return 0;
}

}  // namespace tintra::cli
