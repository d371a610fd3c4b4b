#include "files/white_target_file.h"

namespace tintra {

std::string FormatTargetFile(const std::vector<TargetRow>& rows) {
  std::string text(kTargetFileHeader);
  text += "\r\n";
  const TargetRow empty{};
  for (std::size_t r = 0; r < kTargetFileRows; ++r) {
    const TargetRow& row = r < rows.size() ? rows[r] : empty;
    text += row[0] + "," + row[1] + "," + row[2] + "," + row[3] + ", \r\n";
  }
  return text;
}

}  // namespace tintra
