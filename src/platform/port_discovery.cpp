/*
 * Builds the port list. It scans the tty root for entries backed by a device that are not
 * placeholder UARTs and sorts them naturally. It then appends them as /dev paths after the
 * command-line ports, drops empty and repeated names, and cuts the list to capacity.
 */
#include "platform/port_discovery.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace tintra {
namespace {

// "ttyS2" before "ttyS10": digit runs compare by value.
bool naturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) &&
        std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t iEnd = i, jEnd = j;
      while (iEnd < a.size() && std::isdigit(static_cast<unsigned char>(a[iEnd]))) ++iEnd;
      while (jEnd < b.size() && std::isdigit(static_cast<unsigned char>(b[jEnd]))) ++jEnd;
      const auto x = std::stoull(a.substr(i, iEnd - i));
      const auto y = std::stoull(b.substr(j, jEnd - j));
      // Equal values, as in "02" and "2", go on comparing after their digit runs.
      if (x != y) return x < y;
      i = iEnd;
      j = jEnd;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // When one name runs out first, it is the smaller: "ttyS" sorts before "ttyS1".
  return a.size() - i < b.size() - j;
}

bool isPlaceholderUart(const std::filesystem::path& entry) {
  std::ifstream type(entry / "type");
  int value = -1;
  // A missing or unreadable type file counts as a real port.
  return type >> value && value == 0;
}

}  // namespace

PortList EnumeratePorts(const std::vector<std::string>& extraPorts,
                        const std::filesystem::path& sysfsTtyRoot) {
  std::vector<std::string> found;
  std::error_code error;
  // An unreadable root leaves the iterator at its end, so only the extra ports are listed.
  for (const auto& entry : std::filesystem::directory_iterator(sysfsTtyRoot, error)) {
    std::error_code linkError;
    if (!std::filesystem::exists(entry.path() / "device", linkError)) continue;
    if (isPlaceholderUart(entry.path())) continue;
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end(), naturalLess);

  std::vector<std::string> all;
  auto addUnique = [&all](const std::string& name) {
    if (!name.empty() && std::find(all.begin(), all.end(), name) == all.end()) all.push_back(name);
  };
  for (const auto& name : extraPorts) addUnique(name);
  for (const auto& name : found) addUnique("/dev/" + name);

  PortList list;
  // For example, 40 names keep the first 32 and report 8 omitted.
  list.omitted = all.size() > PortList::kCapacity ? all.size() - PortList::kCapacity : 0;
  all.resize(std::min(all.size(), PortList::kCapacity));
  list.names = std::move(all);
  return list;
}

}  // namespace tintra
