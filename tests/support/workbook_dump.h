// What a workbook holds as a spreadsheet program reads it: tests/files/dump_workbook.py run on it
// with the system's Python and openpyxl, one fact a line. Needs TINTRA_PYTHON and
// TINTRA_DUMP_WORKBOOK from the test's build.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tintra {

inline std::vector<std::string> DumpWorkbook(const std::filesystem::path& path) {
  const std::string command =
      std::string(TINTRA_PYTHON) + " " + TINTRA_DUMP_WORKBOOK + " '" + path.string() + "' 2>&1";
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  EXPECT_EQ(::pclose(pipe), 0) << ::testing::PrintToString(lines);
  return lines;
}

// The cells of columns B and C from `firstRow` (counted from 1) down whose text is wider than
// their column and does not wrap, so that a spreadsheet program cuts it off.
inline std::vector<std::string> CellsCutOff(const std::vector<std::string>& lines, int firstRow) {
  std::map<char, double> widths;
  for (const auto& line : lines) {
    if (line.rfind("width ", 0) == 0) widths[line[6]] = std::stod(line.substr(8));
  }
  std::vector<std::string> cut;
  for (const auto& line : lines) {
    if (line.rfind("cell ", 0) != 0 || (line[5] != 'B' && line[5] != 'C')) continue;
    if (std::stoi(line.substr(6)) < firstRow || line.find(" wrap=True ") != std::string::npos)
      continue;
    const std::size_t chars = line.rfind(" chars=");
    if (std::stod(line.substr(chars + 7)) > widths[line[5]]) cut.push_back(line);
  }
  return cut;
}

// How many of the lines start with `kind` ("picture", "merge", …).
inline long CountFacts(const std::vector<std::string>& lines, const std::string& kind) {
  long count = 0;
  for (const auto& line : lines) count += line.rfind(kind + " ", 0) == 0 ? 1 : 0;
  return count;
}

}  // namespace tintra
