#include <charconv>
#include <cstdio>

#include "files/color_space_run_state.h"

namespace tintra {
namespace {

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > ' ' && byte < 0x7F && c != '%') {
      out += c;
      continue;
    }
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", byte);
    out += hex;
  }
  return out;
}

// The shortest text that reads back as the same number.
std::string exactNumber(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The lines the checksum covers.
std::string body(const ColorSpaceRunState& state) {
  std::string text(kRunStateHeader);
  text += "\r\nMonitor=" + escaped(state.monitorId);
  text += "\r\nSpaces=" + std::to_string(state.colorSpaceMask);
  text += "\r\nLuminance=" + std::to_string(state.targetLuminance);
  text += "\r\nGamma=" + exactNumber(state.targetGamma);
  text += "\r\nStandard=" + std::to_string(state.standard);
  text += "\r\nNodes=" + std::to_string(state.entries.size()) + "\r\n";
  for (const RunStateEntry& e : state.entries)
    text += std::to_string(e[0]) + ' ' + std::to_string(e[1]) + ' ' + std::to_string(e[2]) + "\r\n";
  return text;
}

// Reflected CRC-32 with the polynomial 0x04C11DB7 (0xEDB88320 reflected), bit by bit: a state
// is a few tens of kilobytes, written once per node.
std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

std::uint32_t RunStateChecksum(const ColorSpaceRunState& state) {
  return crc32(body(state));
}

std::string FormatRunState(const ColorSpaceRunState& state) {
  std::string text = body(state);
  char checksum[32];
  std::snprintf(checksum, sizeof checksum, "Checksum=%08X\r\n", crc32(text));
  return text + checksum + "End\r\n";
}

}  // namespace tintra
