#include "cli/ports_command.h"

#include <string>
#include <vector>

#include "platform/port_discovery.h"

namespace tintra::cli {

int RunPortsCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& sysfsTtyRoot) {
  std::vector<std::string> extraPorts;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << "Usage: tintra-cli ports [--port PATH]...\n"
             "Lists the serial ports the program offers: those named with --port first, then\n"
             "the machine's serial devices. At most "
          << PortList::kCapacity << " are listed.\n";
      return 0;
    }
    if (args[i] != "--port") {
      err << "tintra-cli ports: unknown argument '" << args[i] << "'\n";
      return 2;
    }
    if (i + 1 == args.size() || args[i + 1].empty()) {
      err << "tintra-cli ports: --port needs a path\n";
      return 2;
    }
    extraPorts.emplace_back(args[++i]);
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
