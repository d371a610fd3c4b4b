// The white-point target file (".txt"): the first four columns of the white-point list.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintra {

inline constexpr std::string_view kTargetFileHeader = "-Calibaration Target Save Datas-";
inline constexpr int kTargetFileRows = 7;  // rows a save writes
// The white-point list's rows are ticked by bit in a 32-bit word, so a file may hold no more.
inline constexpr int kMaxTargetRows = 32;

// Name, "Target u'(x)", "Target v'(y)", "Y(cd/m²)", as the list shows them.
using TargetRow = std::array<std::string, 4>;

struct TargetFileRead {
  std::optional<std::vector<TargetRow>> rows;  // empty when the file is refused
  std::string problem;
};

// The file with CR LF line ends: the header, then rows 0–6 (missing rows written empty).
std::string FormatTargetFile(const std::vector<TargetRow>& rows);

// One row per line after the header, its first four comma-separated parts exactly as written;
// lines whose four parts are blank (the placeholders of a save) are passed over.
// A file is refused, so that the list stays as it is, when it is binary, has no row, has more
// rows than the list can tick, or a row whose targets or luminance are not numbers.
TargetFileRead ReadTargetFile(std::string_view bytes);

// The same for the file at `path`; nullopt when it cannot be opened.
std::optional<TargetFileRead> ReadTargetFileAt(const std::filesystem::path& path);

}  // namespace tintra
