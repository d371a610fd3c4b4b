/*
 * Writes a calibration file into the monitor by driving the Calibration page's "Load" and "Copy"
 * buttons in a connected session, either as a command of its own or as a job step. parse fills
 * Options, and copy does the work. copy waits for the monitor, then queues an answer in the
 * session's prompts before each click: first the file name, then Yes. It runs the event loop until
 * the copy stops and turns the runner's outcome into an exit status.
 */
#include "cli/copy_data_command.h"

#include <memory>
#include <optional>
#include <string>

#include "cli/bench_session.h"
#include "pages/calibration_ids.h"
#include "platform/device_text.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli copy-data FILE.cal2 CONNECTION\n"
    "Connects, loads a calibration data file (or a saved log) as the Calibration page's \"Load\"\n"
    "does and copies it into the monitor as its \"Copy\" does: backlight, white gains and gamma\n"
    "tables. The monitor takes the data at its next restart. Exit status 0 when the copy\n"
    "completes, 1 when the file does not load or a device fault stops the copy, 2 for bad\n"
    "arguments.\n";

// How long to wait for the monitor to connect before giving up with status 1.
constexpr Millis kMonitorAnswerLimit = 30'000;
constexpr Millis kCopyLimit = 2 * 3600 * 1000;  // far beyond seven colour spaces' tables

struct Options {
  ConnectionOptions connection;
  std::string file;
};

// Exactly one non-empty FILE is allowed, and a second positional argument is rejected. The
// connection options are checked last.
std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  OptionTable table({.unknown = "unexpected argument '{option}'"});
  AddConnectionOptions(table, options.connection);
  table.positional([&options](std::string_view arg) -> std::optional<std::string> {
    if (!options.file.empty()) return "unexpected argument '" + std::string(arg) + "'";
    if (arg.empty()) return std::string("FILE needs a name, not an empty one");
    options.file = arg;
    return std::nullopt;
  });
  if (auto problem = table.parse(args)) return problem;
  if (options.file.empty()) return std::string("FILE is required");
  return CheckConnectionOptions(options.connection);
}

// The message box's text on one line.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int copy(const Options& options, Session& s, std::ostream& out, std::ostream& err) {
  CTintraDlg& window = s.window;
  if (!s.loop.runUntil([&window] { return window.monitorConnected(); }, kMonitorAnswerLimit)) {
    err << "tintra-cli copy-data: the monitor does not answer\n";
    return 1;
  }
  auto& page = window.calibrationPage().controls();
  // The file name is queued before the click so that Load's file prompt takes it. The result is
  // read only after runFor(0) has let the loop run.
  s.prompts.fileAnswers.push_back(options.file);
  page.get<Button>(calib::kLoadData).click();
  s.loop.runFor(0);
  switch (window.calibrationPage().lastDataLoad()) {
    case DataLoad::NotOpened:
      err << "tintra-cli copy-data: " << options.file << " cannot be opened\n";
      return 1;
    case DataLoad::Refused:
      err << "tintra-cli copy-data: " << PrintableText(oneLine(s.prompts.messages.back().text))
          << '\n';
      return 1;
    case DataLoad::Loaded:
      break;
  }
  // Yes answers Copy's confirmation. The outcome is cleared first so that a previous run's outcome
  // is not read as this copy's.
  s.prompts.messageAnswers.push_back(MessageAnswer::Yes);
  window.runner().clearOutcome();
  page.get<Button>(calib::kCopyData).click();
  s.loop.runFor(0);
  const DataCopy& copy = window.dataCopy();
  const auto& outcome = window.runner().lastOutcome();
  // A reason from the runner takes precedence. Otherwise the last message box explains the
  // refusal.
  if (!copy.running()) {
    // No outcome: the page itself refused the data, and its message says why.
    err << "tintra-cli copy-data: the copy did not start: "
        << PrintableText(outcome ? outcome->reason : oneLine(s.prompts.messages.back().text))
        << '\n';
    return 1;
  }
  err << "copy-data: copying " << options.file << " into " << PrintableText(window.MonitorId)
      << '\n';
  // Waits at most two hours. If the copy is still running, or no outcome was recorded, the copy
  // counts as not ended.
  s.loop.runUntil([&copy] { return !copy.running(); }, kCopyLimit);
  if (copy.running() || !outcome) {
    err << "tintra-cli copy-data: the copy did not end\n";
    return 1;
  }
  // On success, the outcome's reason is the single line printed on `out`.
  if (outcome->completed()) {
    out << PrintableText(oneLine(outcome->reason)) << '\n';
    return 0;
  }
  // The reason as the log's line shows it.
  err << "tintra-cli copy-data: " << LogPrefix(kLogSystem) << PrintableText(outcome->reason)
      << '\n';
  return 1;
}

}  // namespace

int RunCopyDataCommand(std::span<const std::string_view> args, std::ostream& out,
                       std::ostream& err) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "copy-data", kUsage, [&] { return parse(args, options); }, out, err))
    return *status;
  // The window needs no setup before connecting, so an empty callback is passed.
  return RunConnected(
      options.connection, "copy-data", out, err, [](CTintraDlg&) {},
      [&](Session& session) { return copy(options, session, out, err); });
}

StepPreparation PrepareCopyDataStep(std::span<const std::string_view> args,
                                    const ConnectionOptions& connection) {
  // The shared options outlive this call because the step's closure holds them. The job's
  // connection is only the starting point, and the step's own connection options may change it.
  auto options = std::make_shared<Options>();
  options->connection = connection;
  if (auto problem = parse(args, *options)) return *problem;
  return SessionStep([options](Session& session, std::ostream& out, std::ostream& err) {
    return copy(*options, session, out, err);
  });
}

}  // namespace tintra::cli
