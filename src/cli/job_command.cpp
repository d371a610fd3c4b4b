/*
 * Runs the job subcommand. It parses the arguments, reads and checks the TOML recipe, prepares
 * every step and checks the serial number before connecting, so a bad recipe or serial exits with
 * 2 without touching the devices. RunConnected then sets up the recorder and hands the session to
 * Job::run. That runs the prepared steps in order, turns each step's status and stderr text into a
 * StepVerdict, and then writes the report and the certificate. The verdict line goes to stdout,
 * and whether it starts with "PASS" sets the exit status.
 */
#include "cli/job_command.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "cli/bench_session.h"
#include "cli/file_arguments.h"
#include "cli/job_certificate.h"
#include "cli/job_steps.h"
#include "cli/offscreen_application.h"
#include "cli/records_options.h"
#include "files/save_report.h"
#include "platform/device_text.h"
#include "platform/text_file.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli job RECIPE.toml [--serial S] [--records CONNECTION] CONNECTION\n"
    "Runs one unit through a recipe: the serial number from --serial or, without it, one line\n"
    "from standard input (what a barcode scanner types). The recipe (TOML) names the steps in\n"
    "order, each a [[step]] with its kind and settings:\n"
    "  warm-up     limit (minutes the panel may take to stop drifting, 90)\n"
    "  white       rows (white rows, e.g. [\"6500K\"]), spaces, luminance, target_gamma,\n"
    "              accept_unreached, regamma\n"
    "  gamma       steps (16 … 1024), target_gamma, luminance, regamma\n"
    "  quick-lut   spaces, luminance, target_gamma, out (the tables' folder)\n"
    "  lut         the same, the full search\n"
    "  verify      space, lut, luminance, target_gamma; fail_mean, fail_max, fail_grey (1.0, 3.0,\n"
    "              0.5) and warn_mean, warn_max, warn_grey: figures above a warning limit pass\n"
    "              with a warning\n"
    "  uniformity  levels, max_de2000, max_luminance_deviation\n"
    "  copy        file (a golden calibration data file to copy into the monitor)\n"
    "and [job] names the report: report = \"reports/{serial}_{date}.xlsx\" (.xlsx or .txt),\n"
    "and the unit's calibration certificate: certificate = \"reports/{serial}.pdf\".\n"
    "A step that fails ends the job unless it (or [job]) says keep_going = true. A recipe that\n"
    "cannot be run is refused before anything is sent, with its line and the reason. Each step's\n"
    "output and progress go to stderr; stdout gets one verdict line: PASS, PASS with warnings,\n"
    "or FAIL: <step>: <reason>. Exit status 0 on a pass (with warnings too), 1 on a failure,\n"
    "2 for a bad recipe or bad arguments.\n";

constexpr std::size_t kSerialMaxLength = 64;

struct Options {
  std::optional<std::filesystem::path> recipe;
  std::optional<std::string> serial;
  RecordsOptions records;
  ConnectionOptions connection;
};

// Only the first positional argument is the recipe; a second one is refused, as is an empty name.
// Connection options are checked last.
std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  OptionTable table({.unknown = "unexpected argument '{option}'"});
  AddConnectionOptions(table, options.connection);
  AddRecordsOptions(table, options.records);
  table.value("--serial", AnyText([&](std::string_view serial) { options.serial = serial; }))
      .positional([&options](std::string_view arg) -> std::optional<std::string> {
        if (options.recipe) return "unexpected argument '" + PrintableText(arg) + "'";
        if (arg.empty()) return std::string("RECIPE needs a name, not an empty one");
        options.recipe = std::filesystem::path(arg);
        return std::nullopt;
      });
  if (auto problem = table.parse(args)) return problem;
  if (!options.recipe) return std::string("RECIPE is required");
  return CheckConnectionOptions(options.connection);
}

// A serial number names the unit's files: printable, no folder in it, not too long.
std::optional<std::string> checkSerial(const std::string& serial) {
  // The serial goes into report and certificate names through ExpandNamePattern, so ".", "..", any
  // '/' and any text that PrintableText would alter are refused.
  if (serial.empty()) return std::string("no serial number");
  if (serial.size() > kSerialMaxLength)
    return "a serial number of at most " + std::to_string(kSerialMaxLength) + " characters";
  if (serial == "." || serial == ".." || serial.find('/') != std::string::npos ||
      PrintableText(serial) != serial)
    return "not a serial number: '" + PrintableText(serial) + "'";
  return std::nullopt;
}

// Strips spaces, tabs, CR and LF from both ends, e.g. " A12\r\n" becomes "A12"; an all-whitespace
// input gives an empty string.
std::string trimmed(std::string text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

// Gives a step's reason from its stderr: the last non-blank line. E.g. "tintra-cli verify: meter
// lost\n\n" gives "meter lost", because the prefix up to the first ": " is dropped.
std::string lastLine(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  std::string last;
  while (std::getline(lines, line)) {
    if (!trimmed(line).empty()) last = line;
  }
  // The command's own prefix is the job's step name in the verdict.
  if (last.rfind("tintra-cli ", 0) == 0) {
    const auto colon = last.find(": ");
    if (colon != std::string::npos) last = last.substr(colon + 2);
  }
  return trimmed(last);
}

// A failure when failed is set, a warning when it is not set but reason is non-empty, a clean pass
// when both are empty.
struct StepVerdict {
  bool failed = false;
  std::string reason;  // why it failed, or what it warns about
};

std::string figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The figures of a verification above `limits`, as the verdict says them; empty within.
std::string aboveLimits(const VerificationSummary& s, const VerificationLimits& limits) {
  std::string above;
  // A figure equal to its limit counts as within it, and each figure above joins the text with ",
  // ". E.g. a mean of 1.234 against 1.0 gives "mean ΔE00 1.23 above 1.00".
  const auto add = [&above](const char* name, double value, double limit) {
    if (value <= limit) return;
    above += (above.empty() ? "" : ", ") + std::string(name) + " " + figure(value) + " above " +
             figure(limit);
  };
  add("mean ΔE00", s.meanDeltaE, limits.meanDeltaE);
  add("max ΔE00", s.maxDeltaE, limits.maxDeltaE);
  add("grey ΔC'00", s.meanGreyBalance, limits.meanGreyBalance);
  return above;
}

class Job {
 public:
  Job(const JobRecipe& recipe, std::vector<PreparedStep> steps, std::string serial,
      std::ostream& err)
      : recipe_(recipe), steps_(std::move(steps)), serial_(std::move(serial)), err_(err) {}

  // Runs the steps and writes the report; the verdict line.
  std::string run(Session& session) {
    const Millis started = session.loop.now();
    bool warned = false;
    std::optional<std::string> failure;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      const PreparedStep& step = steps_[i];
      err_ << "job: step " << i + 1 << "/" << steps_.size() << ": " << step.kind << " (line "
           << step.line << ")\n";
      const StepVerdict verdict = runStep(session, step);
      // A clean step continues at once and a warning is logged and continues. For a failure only
      // the first failure's text is kept, and the job stops unless the step has keepGoing.
      if (!verdict.failed && verdict.reason.empty()) continue;
      err_ << "job: " << step.kind << ": " << verdict.reason << '\n';
      if (!verdict.failed) {
        warned = true;
        continue;
      }
      if (!failure) failure = step.kind + ": " + verdict.reason;
      if (!step.keepGoing) break;
    }
    // The report is written after failures too; a report problem becomes the failure only when no
    // step failed.
    if (auto problem = writeReport(session)) {
      if (!failure) failure = "report: " + *problem;
    }
    const auto verdictOf = [&] {
      if (failure) return "FAIL: " + *failure;
      return std::string(warned ? "PASS with warnings" : "PASS");
    };
    // The certificate gets the verdict as it stands after the report, so a report failure shows in
    // it.
    if (auto problem = writeCertificate(session, verdictOf())) {
      if (!failure) failure = "certificate: " + *problem;
    }
    char deviceTime[64];
    std::snprintf(deviceTime, sizeof deviceTime, "job: %.1f s on the devices\n",
                  static_cast<double>(session.loop.now() - started) / 1000.0);
    err_ << deviceTime;
    return verdictOf();
  }

 private:
  StepVerdict runStep(Session& session, const PreparedStep& step) {
    std::ostringstream stepErr;
    // The outcome is cleared so that lastOutcome below belongs to this step and not to an earlier
    // one.
    session.window.runner().clearOutcome();
    const int status = step.run(session, err_, stepErr);
    err_ << stepErr.str();
    const auto& outcome = session.window.runner().lastOutcome();
    const VerificationRun& verification = session.window.verification();
    // A completed verify is judged by its figures. Figures above failAt fail; otherwise a non-zero
    // status fails with the step's last line; otherwise figures above warnAt warn. E.g. a max ΔE00
    // of 3.5 against fail_max 3.0 fails.
    if (step.kind == "verify" && outcome && outcome->completed() && verification.outcome()) {
      const VerificationSummary& summary = verification.outcome()->summary;
      if (std::string above = aboveLimits(summary, step.failAt); !above.empty())
        return {true, above};
      if (status != 0) return {true, lastLine(stepErr.str())};
      if (step.warnAt) return {false, aboveLimits(summary, *step.warnAt)};
      return {};
    }
    if (status == 0) return {};
    // For a failure, the runner's reason for an incomplete run comes first, then the step's last
    // stderr line, then a fixed text.
    if (outcome && !outcome->completed() && !outcome->reason.empty())
      return {true, outcome->reason};
    const std::string said = lastLine(stepErr.str());
    return {true, said.empty() ? "the step failed" : said};
  }

  // The report of the runs, under the recipe's name; a problem when it cannot be written.
  std::optional<std::string> writeReport(Session& session) {
    if (recipe_.report.empty()) return std::nullopt;
    // The name is filled with the serial and today's date as YYYYMMDD. Parent folders are made
    // first; their error code is not checked, and a failed save reports its own problem.
    const std::filesystem::path file = ExpandNamePattern(recipe_.report, serial_, today());
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ostringstream reportErr;
    if (!SaveReportAs(session, file, "job", reportErr)) return lastLine(reportErr.str());
    err_ << "job: report " << PrintableText(file.string()) << '\n';
    return std::nullopt;
  }

  // The unit's certificate under the recipe's name, closed by `verdict`; a problem when it
  // cannot be written.
  std::optional<std::string> writeCertificate(Session& session, const std::string& verdict) {
    if (recipe_.certificate.empty()) return std::nullopt;
    const std::filesystem::path file = ExpandNamePattern(recipe_.certificate, serial_, today());
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (auto problem = WriteJobCertificate(session.window, file, serial_, verdict)) return problem;
    err_ << "job: certificate " << PrintableText(file.string()) << '\n';
    return std::nullopt;
  }

  // Held by reference, so the recipe must outlive the Job; RunJobCommand keeps `read` in scope
  // throughout.
  const JobRecipe& recipe_;
  std::vector<PreparedStep> steps_;
  std::string serial_;
  std::ostream& err_;
};

}  // namespace

int RunJobCommand(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                  std::ostream& err) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "job", std::string(kUsage) + kRecordsUsage, [&] { return parse(args, options); },
          out, err))
    return *status;

  const std::string recipeName = PrintableText(options.recipe->string());
  const FileRead file = ReadRegularFile(*options.recipe, kRecipeMaxBytes);
  if (file.error) {
    err << "tintra-cli job: cannot read the recipe " << recipeName << '\n';
    return 2;
  }
  const RecipeRead read = ParseJobRecipe(file.bytes);
  // Every recipe problem gives status 2, with the recipe line included when one is known (line >
  // 0).
  const auto refuse = [&](int line, const std::string& problem) {
    err << "tintra-cli job: " << recipeName;
    if (line > 0) err << ":" << line;
    err << ": " << PrintableText(problem) << '\n';
    return 2;
  };
  if (!read.recipe) return refuse(read.line, read.problem);
  // The report name gets the same check as a command-line report option, with "report" as the
  // option name in the message.
  if (!read.recipe->report.empty()) {
    std::optional<std::filesystem::path> report;
    if (auto problem = ReportFileName(report)("report", read.recipe->report))
      return refuse(read.recipe->reportLine, *problem);
  }
  // The certificate name must end in ".pdf" exactly, case included.
  if (!read.recipe->certificate.empty() &&
      !std::string_view(read.recipe->certificate).ends_with(".pdf"))
    return refuse(read.recipe->certificateLine, "certificate: a PDF file's name ends in .pdf");
  StepsPrepared prepared = PrepareJobSteps(*read.recipe, options.connection);
  if (!prepared.problem.empty()) return refuse(prepared.line, prepared.problem);

  std::string serial = options.serial.value_or("");
  if (!options.serial) {
    // Without --serial, one line is read from `in`; an empty or whitespace-only line then fails
    // checkSerial with "no serial number".
    std::getline(in, serial);
    serial = trimmed(serial);
  }
  if (auto problem = checkSerial(serial)) {
    err << "tintra-cli job: " << *problem << '\n';
    return 2;
  }

  std::error_code error;
  // On error current_path gives an empty path, which is still handed to the recorder.
  const std::filesystem::path folder = std::filesystem::current_path(error);
  // The report's pictures are drawn with Qt, which wants its application object for the fonts.
  const auto application = OffscreenGuiApplication();
  Job job(*read.recipe, std::move(prepared.steps), serial, err);
  std::optional<std::string> verdict;
  const int status = RunConnected(
      options.connection, "job", err, err,
      [&](CTintraDlg& window) {
        window.recorder().keepIn(folder, options.records.server);
        window.recorder().unitSerial = serial;
      },
      [&](Session& session) {
        verdict = job.run(session);
        // Exit status 0 for "PASS" and "PASS with warnings", 1 for any FAIL.
        return verdict->rfind("PASS", 0) == 0 ? 0 : 1;
      });
  // When the session never ran, verdict stays empty: the fixed connect failure is printed and the
  // status is 1, whatever RunConnected returned.
  out << verdict.value_or("FAIL: connect: the monitor and meter could not be set up") << '\n';
  return verdict ? status : 1;
}

}  // namespace tintra::cli
