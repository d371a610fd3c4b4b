#include "cli/warm_up_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cli/bench_session.h"
#include "cli/json_writer.h"
#include "cli/progress_line.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli warm-up [--limit MINUTES] [--json] CONNECTION\n"
    "Connects and checks that the panel has warmed up: full white and a 50 % grey are read in\n"
    "turn, a pair every 20 s, until over the last 6 minutes the trend of both luminances moved\n"
    "less than 0.25 % and white's chromaticity less than 0.0005 in x and y (the quick LUT's own\n"
    "watch). The check fails when the panel still drifts after --limit minutes (1 to 600, 90 by\n"
    "default). Prints the verdict, or with --json one JSON document. Progress goes to stderr.\n"
    "Exit status 0 when the panel is steady, 1 when it still drifts or the check does not\n"
    "complete, 2 for bad arguments.\n";

constexpr std::int64_t kLongestLimitMinutes = 600;

struct Options {
  ConnectionOptions connection;
  Millis limit = kWarmUpLimit;
  bool json = false;
};

std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  OptionTable table;
  AddConnectionOptions(table, options.connection);
  table.flag("--json", options.json)
      .value("--limit", WholeNumberIn(1, kLongestLimitMinutes, [&](std::int64_t minutes) {
               options.limit = static_cast<Millis>(minutes) * 60'000;
             }));
  if (auto problem = table.parse(args)) return problem;
  return CheckConnectionOptions(options.connection);
}

class WarmUp {
 public:
  WarmUp(const Options& options, Session& session, std::ostream& out, std::ostream& err,
         ProgressLine& progress)
      : options_(options), s_(session), out_(out), err_(err), progress_(progress) {}

  int run() {
    if (!WaitForFirstReading(s_, "warm-up", err_)) return 1;
    WarmUpCheck& check = s_.window.warmUpCheck();
    s_.window.runner().clearOutcome();
    const Millis startedAt = s_.loop.now();
    if (!check.Start(options_.limit)) {
      err_ << "tintra-cli warm-up: the check did not start: " << OutcomeReason(s_.window) << '\n';
      return 1;
    }
    std::size_t shown = 0;
    const bool ended = s_.loop.runUntil(
        [&] {
          if (check.samples().size() != shown) {
            shown = check.samples().size();
            progress_.show("warm-up: " + std::to_string((s_.loop.now() - startedAt) / 60'000) +
                           " min, " + std::to_string(shown) + " pairs read");
          }
          return !check.running();
        },
        options_.limit + kWarmUpWindow);
    if (!ended) {
      check.Stop();
      s_.loop.runFor(0);
    }
    progress_.end();
    const auto& outcome = s_.window.runner().lastOutcome();
    const bool steady = outcome && outcome->completed() && check.steadyAfter();
    const double minutes = static_cast<double>(s_.loop.now() - startedAt) / 60'000.0;
    if (options_.json) {
      writeJson(check, steady, minutes);
    } else if (steady) {
      char line[96];
      std::snprintf(line, sizeof line, "Warm-up: steady after %.1f min (%zu pairs read)\n", minutes,
                    check.samples().size());
      out_ << line;
    }
    if (!steady) {
      err_ << "tintra-cli warm-up: " << OutcomeReason(s_.window) << '\n';
      return 1;
    }
    return 0;
  }

 private:
  void writeJson(const WarmUpCheck& check, bool steady, double minutes) {
    JsonWriter json(out_);
    json.beginObject();
    json.booleanField("steady", steady);
    json.numberField("minutes", minutes);
    json.numberField("pairs", static_cast<double>(check.samples().size()));
    json.numberField("limitMinutes", static_cast<double>(options_.limit) / 60'000.0);
    json.endObject();
    out_ << '\n';
  }

  const Options& options_;
  Session& s_;
  std::ostream& out_;
  std::ostream& err_;
  ProgressLine& progress_;
};

}  // namespace

int RunWarmUpCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal) {
  Options options;
  if (auto status = AnswerHelpOrBadArguments(
          args, "warm-up", kUsage, [&] { return parse(args, options); }, out, err))
    return *status;
  ProgressLine progress(err, errIsTerminal);
  return RunConnected(
      options.connection, "warm-up", out, err, [](CTintraDlg&) {},
      [&](Session& session) { return WarmUp(options, session, out, err, progress).run(); });
}

StepPreparation PrepareWarmUpStep(std::span<const std::string_view> args,
                                  const ConnectionOptions& connection) {
  auto options = std::make_shared<Options>();
  options->connection = connection;
  if (auto problem = parse(args, *options)) return *problem;
  return SessionStep([options](Session& session, std::ostream& out, std::ostream& err) {
    ProgressLine progress(err, false);
    return WarmUp(*options, session, out, err, progress).run();
  });
}

}  // namespace tintra::cli
