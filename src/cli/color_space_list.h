// A comma-separated list of colour-space names on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintra::cli {

// Appends the ColorSpaceId of each name in `list` (Native, BT.709, SMPTE-C, EBU, NTSC, D-Cinema,
// BT.2020) to `spaces`; the problem with the first unknown name, if any.
std::optional<std::string> ParseColorSpaceList(std::string_view list, std::vector<int>& spaces);

}  // namespace tintra::cli
