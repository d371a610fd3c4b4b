#include "cli/job_steps.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "cli/calibrate_command.h"
#include "cli/copy_data_command.h"
#include "cli/uniformity_command.h"
#include "cli/verify_command.h"
#include "cli/warm_up_command.h"

namespace tintra::cli {
namespace {

using Prepare = StepPreparation (*)(std::span<const std::string_view>, const ConnectionOptions&);

// A recipe setting and the command option it becomes; a flag takes true or false, a positional
// setting ("" option) becomes the command's argument. A setting read when the step runs names a
// file an earlier step writes (a table the verification goes through).
enum class SettingKind { Value, Flag, ReadAtRun };
struct SettingOption {
  std::string_view key;
  std::string_view option;
  SettingKind kind = SettingKind::Value;
};

struct StepKind {
  std::string_view kind;
  Prepare prepare;
  std::vector<std::string_view> fixed;  // the options the kind always gives its command
  std::vector<SettingOption> settings;
};

// The verification's warning limits, which the job itself applies to the figures.
constexpr std::array kWarnKeys = {std::string_view{"warn_mean"}, std::string_view{"warn_max"},
                                  std::string_view{"warn_grey"}};

const std::vector<StepKind>& stepKinds() {
  static const std::vector<StepKind> kinds = {
      {"warm-up", PrepareWarmUpStep, {}, {{"limit", "--limit"}}},
      {"white",
       PrepareCalibrateStep,
       {},
       {{"rows", "--white"},
        {"spaces", "--spaces"},
        {"luminance", "--luminance"},
        {"target_gamma", "--target-gamma"},
        {"accept_unreached", "--accept-unreached", SettingKind::Flag},
        {"regamma", "--regamma", SettingKind::Flag}}},
      {"gamma",
       PrepareCalibrateStep,
       {"--white", "none"},
       {{"steps", "--gamma-steps"},
        {"target_gamma", "--target-gamma"},
        {"luminance", "--luminance"},
        {"regamma", "--regamma", SettingKind::Flag}}},
      {"quick-lut",
       PrepareCalibrateStep,
       {"--lut", "--quick"},
       {{"spaces", "--spaces"},
        {"luminance", "--luminance"},
        {"target_gamma", "--target-gamma"},
        {"out", "--out"},
        {"refine", "--refine", SettingKind::Flag}}},
      {"lut",
       PrepareCalibrateStep,
       {"--lut"},
       {{"spaces", "--spaces"},
        {"luminance", "--luminance"},
        {"target_gamma", "--target-gamma"},
        {"out", "--out"}}},
      {"verify",
       PrepareVerifyStep,
       {},
       {{"space", "--space"},
        {"lut", "--lut", SettingKind::ReadAtRun},
        {"luminance", "--luminance"},
        {"target_gamma", "--target-gamma"},
        {"fail_mean", "--mean-max"},
        {"fail_max", "--max"},
        {"fail_grey", "--grey-max"}}},
      {"uniformity",
       PrepareUniformityStep,
       {"--no-prompt"},
       {{"levels", "--levels"},
        {"max_de2000", "--max-de2000"},
        {"max_luminance_deviation", "--max-luminance-deviation"}}},
      {"copy", PrepareCopyDataStep, {}, {{"file", ""}}},
  };
  return kinds;
}

std::string kindNames() {
  std::string names;
  for (const StepKind& kind : stepKinds())
    names += (names.empty() ? "" : ", ") + std::string(kind.kind);
  return names;
}

std::string settingNames(const StepKind& kind, bool warnings) {
  std::string names;
  for (const SettingOption& setting : kind.settings) names += std::string(setting.key) + ", ";
  if (warnings) {
    for (std::string_view key : kWarnKeys) names += std::string(key) + ", ";
  }
  return names + "keep_going";
}

std::optional<double> limitOf(const std::string& text) {
  double value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc{} || read.ptr != text.data() + text.size() || !(value >= 0))
    return std::nullopt;
  return value;
}

struct Refusal {
  int line;
  std::string problem;
};

// The verification's warning limits from the step's warn_ settings, checked against its
// failing limits; a warning limit not given warns only where the step fails.
std::optional<Refusal> readWarnings(const RecipeStep& step, PreparedStep& prepared) {
  constexpr std::array kFailKeys = {std::string_view{"fail_mean"}, std::string_view{"fail_max"},
                                    std::string_view{"fail_grey"}};
  VerificationLimits fail;
  const std::array<double*, 3> failFields = {&fail.meanDeltaE, &fail.maxDeltaE,
                                             &fail.meanGreyBalance};
  std::array<std::optional<double>, 3> warn;
  for (const RecipeSetting& setting : step.settings) {
    const auto warnKey = std::find(kWarnKeys.begin(), kWarnKeys.end(), setting.key);
    const auto failKey = std::find(kFailKeys.begin(), kFailKeys.end(), setting.key);
    if (warnKey == kWarnKeys.end() && failKey == kFailKeys.end()) continue;
    const auto limit = limitOf(setting.value);
    if (!limit)
      return Refusal{setting.line, setting.key + " needs a number, not '" + setting.value + "'"};
    if (warnKey != kWarnKeys.end()) {
      warn[static_cast<std::size_t>(warnKey - kWarnKeys.begin())] = *limit;
    } else {
      *failFields[static_cast<std::size_t>(failKey - kFailKeys.begin())] = *limit;
    }
  }
  prepared.failAt = fail;
  if (std::none_of(warn.begin(), warn.end(), [](const auto& w) { return w.has_value(); }))
    return std::nullopt;
  VerificationLimits warnAt = fail;
  const std::array<double*, 3> warnFields = {&warnAt.meanDeltaE, &warnAt.maxDeltaE,
                                             &warnAt.meanGreyBalance};
  for (std::size_t i = 0; i < warn.size(); ++i) {
    if (!warn[i]) continue;
    if (*warn[i] > *failFields[i])
      return Refusal{step.line, std::string(kWarnKeys[i]) + " above " + std::string(kFailKeys[i])};
    *warnFields[i] = *warn[i];
  }
  prepared.warnAt = warnAt;
  return std::nullopt;
}

// A step's command arguments, each with the line of the setting it comes from.
struct StepArguments {
  std::vector<std::pair<std::string, int>> now;    // checked before anything connects
  std::vector<std::pair<std::string, int>> atRun;  // added when the step runs
  std::vector<std::size_t> settingEnds;            // where each setting's arguments end in now
};

// The step's command arguments, settings in the recipe's order; a refusal for a setting the
// kind does not have.
std::variant<StepArguments, Refusal> argumentsOf(const StepKind& kind, const RecipeStep& step) {
  StepArguments args;
  for (std::string_view fixed : kind.fixed) args.now.emplace_back(fixed, step.line);
  args.settingEnds.push_back(args.now.size());
  for (const RecipeSetting& setting : step.settings) {
    if (kind.kind == "verify" &&
        std::find(kWarnKeys.begin(), kWarnKeys.end(), setting.key) != kWarnKeys.end())
      continue;
    const auto found = std::find_if(kind.settings.begin(), kind.settings.end(),
                                    [&](const SettingOption& s) { return s.key == setting.key; });
    if (found == kind.settings.end()) {
      return Refusal{setting.line, "a " + std::string(kind.kind) + " step has no setting '" +
                                       setting.key + "' (" +
                                       settingNames(kind, kind.kind == "verify") + ")"};
    }
    if (found->kind == SettingKind::Flag) {
      if (setting.value != "true" && setting.value != "false")
        return Refusal{setting.line, setting.key + " is true or false"};
      if (setting.value == "true") args.now.emplace_back(found->option, setting.line);
    } else {
      auto& into = found->kind == SettingKind::ReadAtRun ? args.atRun : args.now;
      if (setting.value.empty()) return Refusal{setting.line, setting.key + " needs a value"};
      if (!found->option.empty()) into.emplace_back(found->option, setting.line);
      into.emplace_back(setting.value, setting.line);
    }
    args.settingEnds.push_back(args.now.size());
  }
  return args;
}

std::vector<std::string_view> viewsOf(const std::vector<std::pair<std::string, int>>& args) {
  std::vector<std::string_view> views;
  for (const auto& [arg, line] : args) views.push_back(arg);
  return views;
}

// Prepares the step with its arguments, and on a refusal finds the setting it is about: the
// first whose arguments, added setting by setting, are refused.
std::variant<SessionStep, Refusal> prepare(const StepKind& kind, const RecipeStep& step,
                                           const StepArguments& args,
                                           const ConnectionOptions& connection) {
  const std::vector<std::string_view> views = viewsOf(args.now);
  StepPreparation prepared = kind.prepare(views, connection);
  if (auto* problem = std::get_if<std::string>(&prepared)) {
    int line = step.line;
    for (const std::size_t end : args.settingEnds) {
      if (std::holds_alternative<std::string>(
              kind.prepare(std::span(views).first(end), connection))) {
        line = end > 0 ? args.now[end - 1].second : step.line;
        break;
      }
    }
    return Refusal{line, "a " + std::string(kind.kind) + " step: " + *problem};
  }
  if (args.atRun.empty()) return std::move(std::get<SessionStep>(prepared));
  // Settings naming what an earlier step writes are taken when the step runs.
  std::vector<std::pair<std::string, int>> all = args.now;
  all.insert(all.end(), args.atRun.begin(), args.atRun.end());
  const Prepare prepareAtRun = kind.prepare;
  const std::string command(kind.kind);
  return SessionStep([prepareAtRun, all, connection, command](Session& session, std::ostream& out,
                                                              std::ostream& err) {
    StepPreparation now = prepareAtRun(viewsOf(all), connection);
    if (auto* problem = std::get_if<std::string>(&now)) {
      err << "tintra-cli " << command << ": " << *problem << '\n';
      return 1;
    }
    return std::get<SessionStep>(now)(session, out, err);
  });
}

}  // namespace

StepsPrepared PrepareJobSteps(const JobRecipe& recipe, const ConnectionOptions& connection) {
  StepsPrepared result;
  const auto refuse = [&result](Refusal refusal) {
    result.steps.clear();
    result.line = refusal.line;
    result.problem = std::move(refusal.problem);
    return result;
  };
  for (const RecipeStep& step : recipe.steps) {
    const auto kind = std::find_if(stepKinds().begin(), stepKinds().end(),
                                   [&](const StepKind& k) { return k.kind == step.kind; });
    if (kind == stepKinds().end())
      return refuse({step.line, "no step kind '" + step.kind + "' (" + kindNames() + ")"});
    PreparedStep prepared{step.kind, step.line, step.keepGoing, {}, std::nullopt, {}};
    if (kind->kind == "verify") {
      if (auto refusal = readWarnings(step, prepared)) return refuse(*refusal);
    }
    auto args = argumentsOf(*kind, step);
    if (auto* refusal = std::get_if<Refusal>(&args)) return refuse(*refusal);
    auto run = prepare(*kind, step, std::get<0>(args), connection);
    if (auto* refusal = std::get_if<Refusal>(&run)) return refuse(*refusal);
    prepared.run = std::move(std::get<SessionStep>(run));
    result.steps.push_back(std::move(prepared));
  }
  return result;
}

}  // namespace tintra::cli
