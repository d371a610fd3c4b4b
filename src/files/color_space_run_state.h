// The saved state of a colour-space calibration in progress, from which an interrupted run
// continues at its next node.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintra {

inline constexpr std::string_view kRunStateHeader = "-Color Space Calibration State-";
inline constexpr int kRunStateStandards = 6;  // BT.709 … BT.2020
inline constexpr int kRunStateNodes = 17 * 17 * 17;

// A table entry in panel code values (R, G, B), each 0–255.
using RunStateEntry = std::array<std::int32_t, 3>;

struct ColorSpaceRunState {
  std::string monitorId;               // the calibration ID of the monitor measured
  std::uint8_t colorSpaceMask = 0;     // the standards of the run, bit k for standard k
  int targetLuminance = 0;             // cd/m²
  double targetGamma = 0.0;            // the gamma the run ends by selecting
  int standard = 0;                    // the standard being searched, 0–5, its bit in the mask
  std::vector<RunStateEntry> entries;  // of nodes 0 … n-1; the search goes on at node n
  int nextNode() const { return static_cast<int>(entries.size()); }
  bool operator==(const ColorSpaceRunState&) const = default;
};

struct RunStateRead {
  std::optional<ColorSpaceRunState> state;  // empty when the file is refused
  std::string problem;
};

// The file with CR LF line ends: the header, one "Key=value" line per field, one "R G B" line
// per node done, "Checksum=" with RunStateChecksum as eight hex digits, then "End". Bytes of the
// ID outside printable ASCII, and '%', are written as "%XX".
std::string FormatRunState(const ColorSpaceRunState& state);

// CRC-32 (IEEE 802.3) of the file's lines before "Checksum=", each ended by CR LF, whatever line
// ends the file has since been given: a state edited by hand no longer matches it.
std::uint32_t RunStateChecksum(const ColorSpaceRunState& state);

// Refused, with the reason, when any field is missing, out of range or not a number, when the
// standard is not one of the run's, when the entries are not as many as the file says or are
// not three codes 0–255, when the checksum is missing or does not match, or when the file is
// cut short before "End".
RunStateRead ReadRunState(std::string_view bytes);

// The same for the file at `path`; nullopt when there is none or it cannot be opened.
std::optional<RunStateRead> ReadRunStateAt(const std::filesystem::path& path);

}  // namespace tintra
