#include "cli/verify_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_ids.h"
#include "cli/bench_session.h"
#include "cli/file_arguments.h"
#include "cli/hdr_options.h"
#include "cli/json_writer.h"
#include "cli/offscreen_application.h"
#include "cli/progress_line.h"
#include "cli/verification_session.h"
#include "cli/verify_hdr.h"
#include "color/color_space.h"
#include "files/cube_file_reader.h"
#include "files/save_report.h"
#include "measurement/verification_run.h"
#include "platform/device_text.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli verify [--space NAME] [--lut FILE.cube] [--mean-max X] [--max X]\n"
    "                         [--grey-max X] [--luminance 120|400] [--target-gamma 2.2|2.35]\n"
    "                         [--json] [--report FILE] CONNECTION\n"
    "       tintra-cli verify --hdr pq|hlg --lut FILE.cube [--mastering P3-D65|BT.2020]\n"
    "                         [--peak N] [--mean-max X] [--max X] [--luminance-within P]\n"
    "                         [--json] [--report FILE] CONNECTION\n"
    "Connects and verifies a colour space as the Measure page's \"Verify\" does: an 11-step\n"
    "greyscale, the primaries and secondaries at 100 % and 75 % and the 24 colour-checker\n"
    "patches, each compared with its target by CIEDE2000 (the greyscale also by grey balance\n"
    "ΔC'00, Δuv and gamma). NAME: BT.709 (the default), SMPTE-C, EBU, NTSC, D-Cinema, BT.2020.\n"
    "Without --lut the monitor shows each patch in that colour space; with it each patch's code\n"
    "goes through the table (tetrahedral interpolation) and is shown in the native colour space.\n"
    "The run passes when the mean ΔE00 is at most --mean-max (1.0), the largest at most --max\n"
    "(3.0) and the mean grey balance at most --grey-max (0.5). --luminance: the target white in\n"
    "cd/m² (120); --target-gamma picks the monitor's gamma preset (2.2). Prints each patch and\n"
    "the summary, or with --json one JSON document. --report writes the Measure page's report,\n"
    "with the verification's block, to FILE (.xlsx a workbook, .txt text). Progress goes to\n"
    "stderr. Exit status 0 when the run passes, 1 when it fails, does not complete or the report\n"
    "cannot be written, 2 for bad arguments.\n"
    "--hdr verifies an HDR table: the panel's black, white, primaries and a dark grey are read\n"
    "first (the display's range, and what one code step costs), then a PQ or HLG greyscale fine\n"
    "at the bottom, the mastering gamut's primaries and secondaries at 100, 50 and 10 % of the\n"
    "content peak and the colour checker at 203 cd/m², each through the table in the native\n"
    "colour space, compared with its target (BT.2020 container, the content rolled off to the\n"
    "display by BT.2390) in ΔE ITP and ΔE00. --mastering (P3-D65), --peak: the content peak in\n"
    "cd/m² (1000). The run passes when ΔE ITP above each patch's rounding floor has a mean of at\n"
    "most --mean-max (1.0) and a largest of at most --max (3.0), and every grey of 1 cd/m² and\n"
    "more is within --luminance-within percent (3) of its target, widened by its floor.\n";

struct Options {
  ConnectionOptions connection;
  VerificationRequest request;
  double targetGamma = 2.2;
  bool json = false;
  std::optional<std::filesystem::path> report;
  HdrOptions hdr;
  HdrVerificationRequest hdrRequest;
  bool standardOnly = false;  // an option of the standard verification alone was given
  bool hdrOnly = false;       // an option of the HDR verification alone was given
};

std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  VerificationRequest& request = options.request;
  constexpr std::string_view kNotALimit = "{option}: not a limit '{value}'";
  constexpr NumberRange kLimits{0.0, true};
  constexpr std::string_view kRefusal = "{option}: {choices}, not '{value}'";
  OptionTable table;
  AddConnectionOptions(table, options.connection);
  table.flag("--json", options.json)
      .value("--mean-max", NumberIn(kLimits, kNotALimit,
                                    [&](double limit) {
                                      request.limits.meanDeltaE = limit;
                                      options.hdrRequest.limits.meanDeltaEItp = limit;
                                    }))
      .value("--max", NumberIn(kLimits, kNotALimit,
                               [&](double limit) {
                                 request.limits.maxDeltaE = limit;
                                 options.hdrRequest.limits.maxDeltaEItp = limit;
                               }))
      .value("--grey-max", NumberIn(kLimits, kNotALimit,
                                    [&](double limit) {
                                      request.limits.meanGreyBalance = limit;
                                      options.standardOnly = true;
                                    }))
      .value("--luminance-within", NumberIn(kLimits, kNotALimit,
                                            [&](double percent) {
                                              options.hdrRequest.limits.luminanceTolerance =
                                                  percent / 100.0;
                                              options.hdrOnly = true;
                                            }))
      .value("--report", ReportFileName(options.report))
      .value("--space",
             [&](std::string_view, std::string_view value) -> std::optional<std::string> {
               const auto space = ColorSpaceFromName(value);
               const auto standard = space ? StandardOf(*space) : std::nullopt;
               if (!standard) return "--space: not a colour standard '" + std::string(value) + "'";
               request.standard = *standard;
               options.standardOnly = true;
               return std::nullopt;
             })
      .value("--lut",
             [&](std::string_view option, std::string_view value) -> std::optional<std::string> {
               std::optional<std::filesystem::path> file;
               if (auto problem = FileName(file)(option, value)) return problem;
               CubeFileRead read = ReadCubeFileAt(*file);
               if (!read.table) return "--lut: " + read.problem;
               request.lut = std::move(read.table);
               request.lutName = file->string();
               request.backlight = read.backlight;
               return std::nullopt;
             })
      .value("--luminance", ChoiceOf(
                                {"120", "400"},
                                [&](std::size_t luminance) {
                                  request.targetLuminance = luminance == 0 ? 120 : 400;
                                  options.standardOnly = true;
                                },
                                kRefusal))
      .value("--target-gamma", ChoiceOf(
                                   {"2.2", "2.35"},
                                   [&](std::size_t gamma) {
                                     options.targetGamma = gamma == 0 ? 2.2 : 2.35;
                                     options.standardOnly = true;
                                   },
                                   kRefusal));
  AddHdrOptions(table, options.hdr);
  if (auto problem = table.parse(args)) return problem;
  if (options.hdr.intentGiven) options.hdrOnly = true;
  if (options.hdr.transfer) {
    if (!request.lut) return std::string("--hdr verifies a table: give it with --lut");
    if (options.standardOnly)
      return std::string("--hdr goes without --space, --grey-max, --luminance and --target-gamma");
    options.hdrRequest.intent = options.hdr.intent;
    options.hdrRequest.lut = request.lut;
    options.hdrRequest.lutName = request.lutName;
  } else if (options.hdrOnly) {
    return std::string("--mastering, --peak and --luminance-within go with --hdr");
  }
  return CheckConnectionOptions(options.connection);
}

// The verification, its printout, and the report when one is asked for.
int Verify(const Options& options, Session& session, std::ostream& out, std::ostream& err,
           ProgressLine& progress) {
  if (!WaitForFirstReading(session, "verify", err)) return 1;
  VerificationSession verification(session, "verify", err, progress);
  const bool completed = verification.run(options.request, options.targetGamma);
  if (!verification.started()) return 1;
  if (options.json) {
    JsonWriter json(out);
    verification.writeJson(json);
    out << '\n';
  } else {
    verification.writeText(out);
  }
  if (!completed) return 1;
  if (options.report && !SaveReportAs(session, *options.report, "verify", err)) return 1;
  return verification.passed() ? 0 : 1;
}

}  // namespace

int RunVerifyCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "verify", kUsage, [&] { return parse(args, options); }, out, err))
    return *status;
  // The report's pictures are drawn with Qt, which wants its application object for the fonts.
  const auto application = options.report ? OffscreenGuiApplication() : nullptr;
  ProgressLine progress(err, errIsTerminal);
  return RunConnected(
      options.connection, "verify", out, err, [](CTintraDlg&) {},
      [&](Session& session) {
        if (options.hdr.transfer)
          return RunHdrVerification(options.hdrRequest, options.json, options.report, session, out,
                                    err, progress);
        return Verify(options, session, out, err, progress);
      });
}

StepPreparation PrepareVerifyStep(std::span<const std::string_view> args,
                                  const ConnectionOptions& connection) {
  auto options = std::make_shared<Options>();
  options->connection = connection;
  if (auto problem = parse(args, *options)) return *problem;
  return SessionStep([options](Session& session, std::ostream& out, std::ostream& err) {
    ProgressLine progress(err, false);
    return Verify(*options, session, out, err, progress);
  });
}

}  // namespace tintra::cli
