#include "cli/measure_command.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/tintra_app.h"
#include "cli/number_arguments.h"
#include "meters/meter_type.h"
#include "platform/device_text.h"
#include "platform/in_process_serial.h"
#include "platform/posix_serial_port.h"
#include "platform/prompts.h"
#include "platform/realtime_event_loop.h"
#include "platform/sound.h"
#include "platform/virtual_event_loop.h"
#include "settings/setup_ids.h"
#include "sim/bench/simulated_bench.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli measure --meter-model MODEL [--monitor PORT] [--meter PORT] [--count N]\n"
    "                          [--timeout SECONDS] [--simulate [--seed N]]\n"
    "Connects to the monitor and the meter as the Connect button does, prints the log and N\n"
    "readings (default 5), then disconnects. MODEL: CA-210, CA-310, CA-410, K-10, JETI,\n"
    "Spyder4. --simulate measures the built-in simulated monitor and meters on a virtual clock\n"
    "(ports default to the simulated ones). Exit status 1 when the meter cannot be connected\n"
    "or gives no reading within the time-out (default 20 s per reading); 2 for bad arguments\n"
    "or a port that does not exist. --count and --timeout: 1 to 1000000; --seed: 0 to\n"
    "4294967295.\n";

struct Options {
  std::string monitorPort;
  std::string meterPort;
  std::optional<MeterType> model;
  int count = 5;
  int timeoutSeconds = 20;
  bool simulate = false;
  std::uint32_t seed = 1;
};

std::optional<MeterType> modelNamed(std::string_view name) {
  for (std::size_t i = 0; i < kMeterTypeNames.size(); ++i) {
    if (kMeterTypeNames[i] == name) return static_cast<MeterType>(i);
  }
  return std::nullopt;
}

struct NumberOption {
  std::string_view name;
  std::int64_t lowest, highest;
};
constexpr NumberOption kNumberOptions[] = {
    {"--count", 1, 1'000'000},
    {"--timeout", 1, 1'000'000},
    {"--seed", 0, 4'294'967'295},
};
constexpr std::string_view kTextOptions[] = {"--monitor", "--meter", "--meter-model"};

const NumberOption* numberOption(std::string_view name) {
  for (const NumberOption& option : kNumberOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool isTextOption(std::string_view name) {
  return std::find(std::begin(kTextOptions), std::end(kTextOptions), name) !=
         std::end(kTextOptions);
}

// Parses the options; a message for the first bad one.
std::optional<std::string> parse(std::span<const std::string_view> args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--simulate") {
      options.simulate = true;
      continue;
    }
    const NumberOption* number = numberOption(name);
    if (!number && !isTextOption(name)) return "unknown option '" + std::string(name) + "'";
    if (i + 1 == args.size()) return std::string(name) + " needs a value";
    const std::string_view value = args[++i];
    if (number) {
      const auto parsed = ParseWholeNumberIn(value, number->lowest, number->highest);
      if (!parsed) {
        return std::string(name) + " needs a whole number from " + std::to_string(number->lowest) +
               " to " + std::to_string(number->highest) + ", not '" + std::string(value) + "'";
      }
      if (name == "--count") options.count = static_cast<int>(*parsed);
      if (name == "--timeout") options.timeoutSeconds = static_cast<int>(*parsed);
      if (name == "--seed") options.seed = static_cast<std::uint32_t>(*parsed);
    } else if (name == "--monitor") {
      options.monitorPort = value;
    } else if (name == "--meter") {
      options.meterPort = value;
    } else {
      options.model = modelNamed(value);
      if (!options.model) return "unknown meter model '" + std::string(value) + "'";
    }
  }
  if (!options.model) return "--meter-model is required";
  if (!options.simulate && options.monitorPort.empty()) return "--monitor is required";
  const bool serialMeter = IsCaSeries(*options.model) || *options.model == MeterType::K10;
  if (!options.simulate && serialMeter && options.meterPort.empty())
    return "--meter is required for a " + std::string(MeterTypeName(*options.model));
  return std::nullopt;
}

// A named port that is not there: a simulated one not on the bench, or a device path that does
// not exist. Connecting would otherwise quietly use whatever the list offers instead.
std::optional<std::string> missingPort(const Options& options) {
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

std::string simulatedMeterPort(MeterType model) {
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

int measure(const Options& options, QueuedEventLoop& loop, SerialPortOpener& ports,
            JetiLibrary* jeti, SpyderLibrary* spyder, std::vector<std::string> portNames,
            std::ostream& out, std::ostream& err) {
  ScratchDirectory scratch;
  if (scratch.path().empty()) {
    err << "tintra-cli measure: cannot create a scratch folder for the settings\n";
    return 1;
  }
  ScriptedPrompts prompts;
  RecordingSound sound;
  CTintraApp app(AppEnvironment{loop, prompts, sound, ports, jeti, spyder, out,
                                std::move(portNames), scratch.path()});
  CTintraDlg& window = app.window();
  window.controls().get<Edit>(main_window::kLog).observe([&window, &out](Change change) {
    if (change == Change::Appended)
      out << window.controls().get<Edit>(main_window::kLog).lastAppend();
  });
  int readings = 0;
  window.onReadingShown = [&readings, &out](const ColorReading& reading) {
    ++readings;
    out << "READ: " << FormatReading(reading) << '\n';
  };
  if (!app.InitInstance()) {
    err << "tintra-cli measure: no serial port to connect to\n";
    return 1;
  }

  auto& setup = window.setupPage().controls();
  setup.get<ComboBox>(setup::kMonitorPort).selectText(options.monitorPort);
  setup.get<ComboBox>(setup::kMeterModel).select(static_cast<int>(*options.model));
  if (!options.meterPort.empty())
    setup.get<ComboBox>(setup::kMeterPort).selectText(options.meterPort);
  if (*options.model == MeterType::Jeti) setup.get<Button>(setup::kSearch).click();
  loop.runFor(0);

  auto& connect = window.controls().get<Button>(main_window::kConnect);
  connect.click();
  // Without a meter no reading can come; the log above says why.
  if (!window.meters().state.meterPresent) {
    const std::string meter(MeterTypeName(*options.model));
    err << "tintra-cli measure: "
        << (window.monitorSerial().open
                ? "the " + meter + " could not be connected"
                : "neither the monitor nor the " + meter + " could be connected")
        << '\n';
    connect.click();
    loop.runFor(0);
    return 1;
  }
  const Millis timeout = static_cast<Millis>(options.timeoutSeconds) * 1000;
  int status = 0;
  while (readings < options.count) {
    const int before = readings;
    if (!loop.runUntil([&] { return readings > before; }, timeout)) {
      err << "tintra-cli measure: no reading from the " << MeterTypeName(*options.model)
          << " within " << options.timeoutSeconds << " s\n";
      status = 1;
      break;
    }
  }
  connect.click();
  loop.runFor(0);
  return status;
}

}  // namespace

int RunMeasureCommand(std::span<const std::string_view> args, std::ostream& out,
                      std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  Options options;
  if (auto problem = parse(args, options); problem || (problem = missingPort(options))) {
    err << "tintra-cli measure: " << PrintableText(*problem) << '\n';
    return 2;
  }
  if (options.simulate) {
    VirtualEventLoop loop;
    InProcessPortOpener ports;
    sim::SimulatedBench bench(loop, ports, options.seed);
    if (options.monitorPort.empty()) options.monitorPort = sim::kSimMonitorPort;
    if (options.meterPort.empty()) options.meterPort = simulatedMeterPort(*options.model);
    return measure(options, loop, ports, &bench.jeti(), &bench.spyder(),
                   sim::SimulatedBench::portNames(), out, err);
  }
  RealTimeEventLoop loop;
  PosixSerialPortOpener ports;
  std::vector<std::string> portNames = {options.monitorPort};
  if (!options.meterPort.empty()) portNames.push_back(options.meterPort);
  return measure(options, loop, ports, nullptr, nullptr, std::move(portNames), out, err);
}

}  // namespace tintra::cli
