// The list of serial ports the operator can choose from, in place of a system registry.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tintra {

struct PortList {
  static constexpr std::size_t kCapacity = 32;

  std::vector<std::string> names;  // at most kCapacity
  std::size_t omitted = 0;         // ports found beyond the capacity and left out
};

// The machine's serial devices (entries of `sysfsTtyRoot` backed by a device; serial-core ports
// whose type is "0" have no UART behind them and are skipped), named by their /dev path, in
// natural order, after the ports named on the command line (`extraPorts`, first, in their
// order, without duplicates). The first 32 are kept; the rest are counted in `omitted`.
PortList EnumeratePorts(const std::vector<std::string>& extraPorts,
                        const std::filesystem::path& sysfsTtyRoot = "/sys/class/tty");

}  // namespace tintra
