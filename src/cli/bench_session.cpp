#include "cli/bench_session.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <variant>

#include "app/app_ids.h"
#include "app/tintra_app.h"
#include "cli/file_arguments.h"
#include "files/ccmx_file.h"
#include "pages/measure_ids.h"
#include "pages/setup_ids.h"
#include "platform/device_text.h"
#include "platform/in_process_serial.h"
#include "platform/posix_serial_port.h"
#include "platform/prompts.h"
#include "platform/realtime_event_loop.h"
#include "platform/sound.h"
#include "platform/virtual_event_loop.h"
#include "sim/bench/simulated_bench.h"

namespace tintra::cli {
namespace {

constexpr std::int64_t kHighestSeed = 4'294'967'295;

// A named port that is not there: a simulated one not on the bench, or a device path that does
// not exist. Connecting would otherwise quietly use whatever the list offers instead.
std::optional<std::string> missingPort(const ConnectionOptions& options) {
  const std::vector<std::string> simulated = sim::SimulatedBench::portNames();
  auto exists = [&](const std::string& port) {
    if (options.simulate)
      return std::find(simulated.begin(), simulated.end(), port) != simulated.end();
    std::error_code ignored;
    return std::filesystem::exists(DevicePathOf(port), ignored);
  };
  for (const auto& [option, port] :
       {std::pair{"--monitor", options.monitorPort}, std::pair{"--meter", options.meterPort}}) {
    if (port.empty() || exists(port)) continue;
    std::string message = std::string(option) + ": no port '" + port + "'";
    if (options.simulate) {
      message += " (simulated ports:";
      for (const auto& name : simulated) message += " '" + name + "'";
      message += ")";
    }
    return message;
  }
  return std::nullopt;
}

// A private folder for the run's Config.ini, so that the desktop program's settings stay as
// they are.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tintra-cli-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

constexpr const char* kConfirmHint = " (--confirm-correction uses it all the same)";

void selectMeter(CTintraDlg& window, MeterType model, const std::string& port) {
  auto& setup = window.setupPage().controls();
  setup.get<ComboBox>(setup::kMeterModel).select(static_cast<int>(model));
  if (!port.empty()) setup.get<ComboBox>(setup::kMeterPort).selectText(port);
  if (model == MeterType::Jeti) setup.get<Button>(setup::kSearch).click();
}

// Without a meter no reading can come; the log says why.
void tellMeterMissing(CTintraDlg& window, MeterType model, std::string_view command,
                      std::ostream& err) {
  const std::string meter(MeterTypeName(model));
  err << "tintra-cli " << command << ": "
      << (window.monitorSerial().open
              ? "the " + meter + " could not be connected"
              : "neither the monitor nor the " + meter + " could be connected")
      << '\n';
}

// The correction's serial against the connected meter's, known only once it is connected.
std::optional<std::string> serialMismatch(const ConnectionOptions& options, CTintraDlg& window) {
  if (!options.correction || options.correctionForAnyMeter) return std::nullopt;
  return CorrectionMismatch(*options.correction, *options.model, window.connectedMeterSerial());
}

int runWindow(const ConnectionOptions& options, std::string_view command, QueuedEventLoop& loop,
              SerialPortOpener& ports, JetiLibrary* jeti, SpyderLibrary* spyder,
              std::vector<std::string> portNames, std::ostream& out, std::ostream& err,
              const std::function<void(CTintraDlg&)>& prepare,
              const std::function<int(Session&)>& body, Prompts* operatorPrompts) {
  ScratchDirectory scratch;
  if (scratch.path().empty()) {
    err << "tintra-cli " << command << ": cannot create a scratch folder for the settings\n";
    return 1;
  }
  ScriptedPrompts prompts;
  RecordingSound sound;
  CTintraApp app(AppEnvironment{loop, operatorPrompts ? *operatorPrompts : prompts, sound, ports,
                                jeti, spyder, out, std::move(portNames), scratch.path(),
                                options.simulate});
  CTintraDlg& window = app.window();
  // The settings stay in the scratch folder; the runs are recorded in the working folder.
  std::error_code error;
  window.recorder().keepIn(std::filesystem::current_path(error));
  prepare(window);
  if (!app.InitInstance()) {
    err << "tintra-cli " << command << ": no serial port to connect to\n";
    return 1;
  }
  window.UseReadingCorrection(options.correction);

  window.setupPage().controls().get<ComboBox>(setup::kMonitorPort).selectText(options.monitorPort);
  selectMeter(window, *options.model, options.meterPort);
  loop.runFor(0);

  auto& connect = window.controls().get<Button>(main_window::kConnect);
  connect.click();
  int status = 1;
  if (!window.meters().state.meterPresent) {
    tellMeterMissing(window, *options.model, command, err);
  } else if (auto mismatch = serialMismatch(options, window)) {
    err << "tintra-cli " << command << ": --correction: " << *mismatch << kConfirmHint << '\n';
  } else {
    Session session{window, loop, prompts};
    status = body(session);
  }
  connect.click();
  loop.runFor(0);
  return status;
}

}  // namespace

std::string SimulatedMeterPort(MeterType model) {
  switch (model) {
    case MeterType::Ca210:
      return sim::kSimCa210Port;
    case MeterType::Ca310:
      return sim::kSimCa310Port;
    case MeterType::Ca410:
      return sim::kSimCa410Port;
    case MeterType::K10:
      return sim::kSimK10Port;
    default:
      return {};
  }
}

std::function<void(sim::MeterFault)> MeterFaultSwitch(sim::SimulatedBench& bench, MeterType model) {
  switch (model) {
    case MeterType::Jeti:
      return [&bench](sim::MeterFault fault) { bench.jeti().setFault(fault); };
    case MeterType::Spyder4:
      return [&bench](sim::MeterFault fault) { bench.spyder().setFault(fault); };
    case MeterType::K10:
      return [&bench](sim::MeterFault fault) { bench.k10().setFault(fault); };
    case MeterType::Ca210:
      return [&bench](sim::MeterFault fault) { bench.ca(sim::CaModel::Ca210).setFault(fault); };
    case MeterType::Ca410:
      return [&bench](sim::MeterFault fault) { bench.ca(sim::CaModel::Ca410).setFault(fault); };
    default:
      return [&bench](sim::MeterFault fault) { bench.ca(sim::CaModel::Ca310).setFault(fault); };
  }
}

void AddConnectionOptions(OptionTable& table, ConnectionOptions& options) {
  constexpr std::string_view kEmptyPort = "{option} needs a port, not an empty name";
  std::vector<std::string_view> models(kMeterTypeNames.begin(), kMeterTypeNames.end());
  table.flag("--simulate", options.simulate)
      .value("--monitor",
             NonEmptyText([&options](std::string_view port) { options.monitorPort = port; },
                          kEmptyPort))
      .value(
          "--meter",
          NonEmptyText([&options](std::string_view port) { options.meterPort = port; }, kEmptyPort))
      .value("--meter-model",
             ChoiceOf(
                 std::move(models),
                 [&options](std::size_t model) { options.model = static_cast<MeterType>(model); },
                 "unknown meter model '{value}'"))
      .value("--seed", WholeNumberIn(0, kHighestSeed,
                                     [&options](std::int64_t seed) {
                                       options.seed = static_cast<std::uint32_t>(seed);
                                     }))
      .value("--fault",
             [&options](std::string_view, std::string_view value) -> std::optional<std::string> {
               auto fault = sim::PlannedFaultOf(value);
               if (auto* problem = std::get_if<std::string>(&fault)) return *problem;
               options.faults.push_back(std::get<sim::PlannedFault>(fault));
               return std::nullopt;
             })
      .value("--panel",
             [&options](std::string_view, std::string_view value) -> std::optional<std::string> {
               if (sim::ApplyPanelTrait(value, options.traits)) return std::nullopt;
               return "--panel: unknown trait '" + std::string(value) + "' (" +
                      sim::kPanelTraitNames + ")";
             })
      .value("--correction",
             [&options](std::string_view option,
                        std::string_view value) -> std::optional<std::string> {
               std::optional<std::filesystem::path> file;
               if (auto problem = FileName(file)(option, value)) return problem;
               const CcmxFileRead read = ReadCcmxFileAt(*file);
               if (!read.file) return "--correction: " + read.problem;
               options.correction =
                   ReadingCorrection{file->filename().string(), read.file->instrument,
                                     read.file->serial, read.file->matrix};
               return std::nullopt;
             })
      .flag("--confirm-correction", options.correctionForAnyMeter);
}

std::optional<std::string> CheckConnectionOptions(ConnectionOptions& options) {
  if (!options.simulate && !options.faults.empty())
    return "--fault needs --simulate: faults are switched on in the simulated devices";
  if (!options.simulate && options.traits != sim::PanelTraits{})
    return "--panel needs --simulate: it describes the simulated panel";
  if (!options.model) {
    if (!options.simulate) return "--meter-model is required";
    options.model = MeterType::Ca310;
  }
  if (!options.simulate && options.monitorPort.empty()) return "--monitor is required";
  const bool serialMeter = IsCaSeries(*options.model) || *options.model == MeterType::K10;
  if (!options.simulate && serialMeter && options.meterPort.empty())
    return "--meter is required for a " + std::string(MeterTypeName(*options.model));
  if (auto missing = missingPort(options)) return missing;
  if (options.correction && !options.correctionForAnyMeter) {
    if (auto mismatch = CorrectionMismatch(*options.correction, *options.model, {}))
      return "--correction: " + *mismatch + kConfirmHint;
  }
  if (options.simulate) {
    if (options.monitorPort.empty()) options.monitorPort = sim::kSimMonitorPort;
    if (options.meterPort.empty()) options.meterPort = SimulatedMeterPort(*options.model);
  }
  return std::nullopt;
}

std::optional<std::string> CheckJournalFile(const std::optional<std::filesystem::path>& file) {
  if (!file) return std::nullopt;
  if (file->empty()) return std::string("--ti3 needs a file name");
  if (!file->has_filename()) return "--ti3: '" + file->string() + "' names a folder, not a file";
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(*file, error)))
    return "--ti3: '" + file->string() + "' exists; a journal is never written over";
  const auto folder =
      file->parent_path().empty() ? std::filesystem::path(".") : file->parent_path();
  if (!std::filesystem::is_directory(folder, error))
    return "--ti3: no folder '" + folder.string() + "'";
  return std::nullopt;
}

std::optional<int> AnswerHelpOrBadArguments(
    std::span<const std::string_view> args, std::string_view command, std::string_view usage,
    const std::function<std::optional<std::string>()>& parse, std::ostream& out,
    std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << usage << kConnectionUsage << kCorrectionUsage;
    return 0;
  }
  if (auto problem = parse()) {
    err << "tintra-cli " << command << ": " << PrintableText(*problem) << '\n';
    return 2;
  }
  return std::nullopt;
}

std::string OutcomeReason(const CTintraDlg& window) {
  const auto& outcome = window.runner().lastOutcome();
  if (!outcome || outcome->reason.empty()) return "see the log";
  return outcome->reason;
}

int RunConnected(ConnectionOptions options, std::string_view command, std::ostream& out,
                 std::ostream& err, const std::function<void(CTintraDlg&)>& prepare,
                 const std::function<int(Session&)>& body, Prompts* operatorPrompts) {
  if (options.simulate) {
    VirtualEventLoop loop;
    InProcessPortOpener ports;
    sim::SimulatedBench bench(loop, ports, options.seed, options.traits);
    for (const sim::PlannedFault& fault : options.faults)
      sim::ScheduleFault(loop, fault, bench.monitor(), MeterFaultSwitch(bench, *options.model));
    return runWindow(options, command, loop, ports, &bench.jeti(), &bench.spyder(),
                     sim::SimulatedBench::portNames(), out, err, prepare, body, operatorPrompts);
  }
  RealTimeEventLoop loop;
  PosixSerialPortOpener ports;
  std::vector<std::string> portNames = {options.monitorPort};
  if (!options.meterPort.empty()) portNames.push_back(options.meterPort);
  return runWindow(options, command, loop, ports, nullptr, nullptr, std::move(portNames), out, err,
                   prepare, body, operatorPrompts);
}

bool ConnectOtherMeter(Session& session, MeterType model, const std::string& port, bool simulate,
                       std::string_view command, std::ostream& err) {
  CTintraDlg& window = session.window;
  auto& connect = window.controls().get<Button>(main_window::kConnect);
  connect.click();  // the first meter goes
  session.loop.runFor(0);
  selectMeter(window, model, port.empty() && simulate ? SimulatedMeterPort(model) : port);
  session.loop.runFor(0);
  connect.click();
  if (window.meters().state.meterPresent) return true;
  tellMeterMissing(window, model, command, err);
  return false;
}

bool WaitForFirstReading(Session& session, std::string_view command, std::ostream& err) {
  constexpr Millis kFirstReadingLimit = 30'000;
  int readings = 0;
  session.window.onReadingShown = [&readings](const ColorReading&) { ++readings; };
  const bool taken = session.loop.runUntil([&] { return readings > 0; }, kFirstReadingLimit);
  session.window.onReadingShown = nullptr;
  if (!taken) err << "tintra-cli " << command << ": no reading from the meter\n";
  return taken;
}

bool SaveReportAs(Session& session, const std::filesystem::path& file, std::string_view command,
                  std::ostream& err) {
  ScriptedPrompts& prompts = session.prompts;
  const std::size_t asked = prompts.fileRequests.size();
  const std::size_t told = prompts.messages.size();
  prompts.fileAnswers = {file.string()};
  session.window.measurePage().controls().get<Button>(measure::kSaveReport).click();
  session.loop.runFor(0);
  prompts.fileAnswers.clear();
  if (prompts.fileRequests.size() == asked) {
    err << "tintra-cli " << command
        << ": the report cannot be saved: \"Save as..\" is not available\n";
    return false;
  }
  if (prompts.messages.size() == told) return true;
  // A note (the name the report was written under) or why it could not be written.
  const MessageRequest& said = prompts.messages.back();
  err << "tintra-cli " << command << ": " << said.text << '\n';
  return said.icon == MessageIcon::Information;
}

}  // namespace tintra::cli
