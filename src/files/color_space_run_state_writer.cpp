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

}  // namespace

std::string FormatRunState(const ColorSpaceRunState& state) {
  std::string text(kRunStateHeader);
  text += "\r\nMonitor=" + escaped(state.monitorId);
  text += "\r\nSpaces=" + std::to_string(state.colorSpaceMask);
  text += "\r\nLuminance=" + std::to_string(state.targetLuminance);
  text += "\r\nGamma=" + exactNumber(state.targetGamma);
  text += "\r\nStandard=" + std::to_string(state.standard);
  text += "\r\nNodes=" + std::to_string(state.entries.size()) + "\r\n";
  for (const RunStateEntry& e : state.entries)
    text += std::to_string(e[0]) + ' ' + std::to_string(e[1]) + ' ' + std::to_string(e[2]) + "\r\n";
  text += "End\r\n";
  return text;
}

}  // namespace tintra
