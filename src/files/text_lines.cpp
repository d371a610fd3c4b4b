#include "files/text_lines.h"

#include <algorithm>

namespace tintra {

namespace {

constexpr char kEndOfFileMark = 0x1A;

// The length of the line end at the start of `rest`: a run of CRs followed by an LF is one end,
// otherwise a lone LF or CR is.
std::size_t lineEndLength(std::string_view rest) {
  const std::size_t crs = std::min(rest.find_first_not_of('\r'), rest.size());
  if (crs < rest.size() && rest[crs] == '\n') return crs + 1;
  return 1;
}

}  // namespace

std::vector<std::string_view> SplitFileLines(std::string_view bytes, std::size_t limit) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.substr(0, limit).find_first_of("\r\n");
    if (end == std::string_view::npos) {
      const std::size_t taken = std::min(bytes.size(), limit);
      lines.push_back(bytes.substr(0, taken));
      bytes.remove_prefix(taken);
    } else {
      lines.push_back(bytes.substr(0, end));
      bytes.remove_prefix(end + lineEndLength(bytes.substr(end)));
    }
  }
  return lines;
}

std::string_view TextBeforeEndOfFileMark(std::string_view bytes) {
  return bytes.substr(0, bytes.find(kEndOfFileMark));
}

bool LooksBinary(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
  });
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace tintra
