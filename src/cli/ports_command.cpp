#include "cli/ports_command.h"

#include <string>
#include <vector>

#include "cli/option_table.h"
#include "platform/port_discovery.h"

namespace tintra::cli {
namespace {

constexpr std::string_view kPortNeedsPath = "--port needs a path";

}  // namespace

int RunPortsCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& sysfsTtyRoot) {
  std::vector<std::string> extraPorts;
  bool help = false;
  OptionTable table({.unknown = "unknown argument '{option}'", .missingValue = kPortNeedsPath});
  table.stop("--help", help)
      .stop("-h", help)
      .value("--port", NonEmptyText([&](std::string_view port) { extraPorts.emplace_back(port); },
                                    kPortNeedsPath));
  const std::optional<std::string> problem = table.parse(args);
  if (help) {
    out << "Usage: tintra-cli ports [--port PATH]...\n"
           "Lists the serial ports the program offers: those named with --port first, then\n"
           "the machine's serial devices. At most "
        << PortList::kCapacity << " are listed.\n";
    return 0;
  }
  if (problem) {
    err << "tintra-cli ports: " << *problem << '\n';
    return 2;
  }
  const PortList list = EnumeratePorts(extraPorts, sysfsTtyRoot);
  for (const auto& name : list.names) out << name << '\n';
  if (list.omitted > 0) {
    err << "tintra-cli ports: " << list.omitted << " more serial ports were found; the list holds "
        << PortList::kCapacity << '\n';
  }
  return 0;
}

}  // namespace tintra::cli
