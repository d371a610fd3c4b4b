#include "cli/measure_command.h"

#include <optional>
#include <string>

#include "app/app_ids.h"
#include "cli/bench_session.h"
#include "run/log_pane.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli measure CONNECTION [--count N] [--timeout SECONDS]\n"
    "Connects to the monitor and the meter as the Connect button does, prints the log and N\n"
    "readings (default 5), then disconnects. Exit status 1 when the meter cannot be connected\n"
    "or gives no reading within the time-out (default 20 s per reading); 2 for bad arguments\n"
    "or a port that does not exist. --count and --timeout: 1 to 1000000.\n";

struct Options {
  ConnectionOptions connection;
  int count = 5;
  int timeoutSeconds = 20;
};

// Parses the options; a message for the first bad one.
std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  constexpr std::int64_t kHighest = 1'000'000;
  OptionTable table;
  AddConnectionOptions(table, options.connection);
  table
      .value("--count", WholeNumberIn(1, kHighest,
                                      [&](std::int64_t n) { options.count = static_cast<int>(n); }))
      .value("--timeout", WholeNumberIn(1, kHighest, [&](std::int64_t n) {
               options.timeoutSeconds = static_cast<int>(n);
             }));
  if (auto problem = table.parse(args)) return problem;
  return CheckConnectionOptions(options.connection);
}

int measure(const Options& options, Session& session, int& readings, std::ostream& err) {
  const Millis timeout = static_cast<Millis>(options.timeoutSeconds) * 1000;
  while (readings < options.count) {
    const int before = readings;
    if (!session.loop.runUntil([&] { return readings > before; }, timeout)) {
      err << "tintra-cli measure: no reading from the " << MeterTypeName(*options.connection.model)
          << " within " << options.timeoutSeconds << " s\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int RunMeasureCommand(std::span<const std::string_view> args, std::ostream& out,
                      std::ostream& err) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "measure", kUsage, [&] { return parse(args, options); }, out, err))
    return *status;
  int readings = 0;
  auto prepare = [&readings, &out](CTintraDlg& window) {
    window.controls().get<Edit>(main_window::kLog).observe([&window, &out](Change change) {
      if (change == Change::Appended)
        out << window.controls().get<Edit>(main_window::kLog).lastAppend();
    });
    window.onReadingShown = [&readings, &out](const ColorReading& reading) {
      ++readings;
      out << "READ: " << FormatReading(reading) << '\n';
    };
  };
  return RunConnected(options.connection, "measure", out, err, prepare,
                      [&](Session& session) { return measure(options, session, readings, err); });
}

}  // namespace tintra::cli
