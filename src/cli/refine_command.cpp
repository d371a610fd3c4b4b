#include "cli/refine_command.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "calibration/quick_lut/lut_refinement.h"
#include "cli/bench_session.h"
#include "cli/file_arguments.h"
#include "cli/json_writer.h"
#include "cli/progress_line.h"
#include "cli/refinement_session.h"
#include "color/color_space.h"
#include "files/cube_file_reader.h"
#include "platform/device_text.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli refine --lut FILE.cube [--space NAME] [--luminance 120|400] [--json]\n"
    "                         CONNECTION\n"
    "Connects and refines a 17x17x17 .cube table as the Calibration page's \"Refine\" does: up\n"
    "to 60 patches (black and 20 grey levels, primaries and secondaries at 100 % and 75 %, skin\n"
    "tones, near-greys, mid-saturated colours) drawn through the table in the native colour\n"
    "space without colour processing, at the backlight the table was made at when it says so,\n"
    "and read; each patch's miss from its target in colour space NAME (BT.709, the default,\n"
    "SMPTE-C, EBU, NTSC, D-Cinema, BT.2020) at --luminance cd/m² (120) is corrected in the table,\n"
    "per level along the greys and smoothly elsewhere, and FILE is rewritten. Passes repeat while\n"
    "the mean ΔE00 of the patches falls, three at most; FILE ends with the best table measured.\n"
    "Prints each pass's mean ΔE00, or with --json one JSON document. Progress goes to stderr.\n"
    "Exit status 0 when the refinement completes, 1 when it cannot start, FILE cannot be written\n"
    "or a device falls silent, 2 for bad arguments.\n";

struct Options {
  ConnectionOptions connection;
  std::optional<std::filesystem::path> file;
  RefinementRequest request;
  bool json = false;
};

std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  RefinementRequest& request = options.request;
  OptionTable table;
  AddConnectionOptions(table, options.connection);
  table.flag("--json", options.json)
      .value("--space",
             [&](std::string_view, std::string_view value) -> std::optional<std::string> {
               const auto space = ColorSpaceFromName(value);
               const auto standard = space ? StandardOf(*space) : std::nullopt;
               if (!standard) return "--space: not a colour standard '" + std::string(value) + "'";
               request.standard = *standard;
               return std::nullopt;
             })
      .value("--lut",
             [&](std::string_view option, std::string_view value) -> std::optional<std::string> {
               if (auto problem = FileName(options.file)(option, value)) return problem;
               CubeFileRead read = ReadCubeFileAt(*options.file);
               if (!read.table) return "--lut: " + read.problem;
               if (const std::string refusal = RefinementRefusal(*read.table); !refusal.empty())
                 return "--lut: " + options.file->string() + ": " + refusal;
               request.table = std::move(*read.table);
               request.backlight = read.backlight;
               request.file = *options.file;
               return std::nullopt;
             })
      .value("--luminance", ChoiceOf({"120", "400"}, [&](std::size_t luminance) {
               request.targetLuminance = luminance == 0 ? 120 : 400;
             }));
  if (auto problem = table.parse(args)) return problem;
  if (!options.file) return std::string("--lut FILE.cube is required");
  return CheckConnectionOptions(options.connection);
}

int Refine(const Options& options, Session& session, std::ostream& out, std::ostream& err,
           ProgressLine& progress) {
  if (!WaitForFirstReading(session, "refine", err)) return 1;
  RefinementSession refinement(session, "refine", err, progress);
  const bool completed = refinement.run(options.request);
  if (!refinement.started()) return 1;
  if (options.json) {
    JsonWriter json(out);
    refinement.writeJson(json);
    out << '\n';
  } else {
    refinement.writeText(out);
  }
  return completed ? 0 : 1;
}

}  // namespace

int RunRefineCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "refine", kUsage, [&] { return parse(args, options); }, out, err))
    return *status;
  ProgressLine progress(err, errIsTerminal);
  return RunConnected(
      options.connection, "refine", out, err, [](CTintraDlg&) {},
      [&](Session& session) { return Refine(options, session, out, err, progress); });
}

}  // namespace tintra::cli
