#include "files/white_target_file.h"

#include <algorithm>
#include <cmath>

#include "files/text_lines.h"
#include "platform/text_scan.h"

namespace tintra {
namespace {

bool isBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

TargetFileRead ReadTargetFile(std::string_view bytes) {
  if (LooksBinary(bytes)) return {std::nullopt, "It is not a text file."};
  std::vector<TargetRow> rows;
  std::size_t lineNumber = 0;
  for (std::string_view line : SplitFileLines(bytes)) {
    ++lineNumber;
    if (line.empty() || line.front() == '-' || isBlank(line)) continue;
    const auto parts = SplitAt(line, ',');
    // The placeholder a save writes for a row the list does not have.
    if (std::all_of(parts.begin(), parts.begin() + std::min<std::size_t>(parts.size(), 4), isBlank))
      continue;
    const std::string where = "Line " + std::to_string(lineNumber) + ": ";
    if (parts.size() < 4 || !std::all_of(parts.begin() + 1, parts.begin() + 4, [](auto part) {
          const auto number = ScanDouble(part);
          return number && std::isfinite(*number);
        })) {
      return {std::nullopt, where + "a row needs a name, two targets and a luminance."};
    }
    if (rows.size() == kMaxTargetRows) {
      return {std::nullopt,
              where + "the list holds at most " + std::to_string(kMaxTargetRows) + " rows."};
    }
    rows.push_back({std::string(parts[0]), std::string(parts[1]), std::string(parts[2]),
                    std::string(parts[3])});
  }
  if (rows.empty()) return {std::nullopt, "It holds no target rows."};
  return {std::move(rows), {}};
}

std::optional<TargetFileRead> ReadTargetFileAt(const std::filesystem::path& path) {
  return ParseFileAt<TargetFileRead>(path, ReadTargetFile,
                                     {std::nullopt, "It is too large to be a target file."});
}

}  // namespace tintra
