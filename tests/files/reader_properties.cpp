/*
 * Implements the property checks that the fuzz target and the corpus replay run on arbitrary
 * bytes, one check per file reader. Each check reads the bytes. Where the reader can refuse with a
 * reason, a refusal passes only if it gives one. An accepted result must carry no problem, keep
 * within the reader's limits and come back unchanged after a round trip through the matching
 * formatter and reader. An empty return means the property held; otherwise a short text names the
 * broken property, and the fuzz target turns that text into an abort.
 */
#include "files/reader_properties.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "cli/point_file.h"
#include "files/calibration_file_reader.h"
#include "files/calibration_file_writer.h"
#include "files/ccmx_file.h"
#include "files/color_space_run_state.h"
#include "files/cube_file_reader.h"
#include "files/job_recipe.h"
#include "files/settings.h"
#include "files/text_lines.h"
#include "files/white_target_file.h"
#include "records/station_settings.h"

namespace tintra {

// The contents are applied to a fresh CalibrationData and saved again with FormatCalibrationFile,
// so the check covers the writer as well as the reader. Only the stored colour spaces and white
// rows are compared.
std::string CheckCalibrationFileReader(std::string_view bytes) {
  const CalibrationFileRead read = ReadCalibrationFile(bytes);
  if (!read.contents) return read.problem.empty() ? "refused without a reason" : "";
  if (!read.problem.empty()) return "accepted with a problem: " + read.problem;
  CalibrationData data;
  ApplyCalibrationFile(data, *read.contents, "fuzz");
  // An absent backlight is saved as an empty text, which must read back as absent again.
  const std::string backlight =
      read.contents->backlight ? std::to_string(*read.contents->backlight) : std::string();
  const CalibrationFileRead again = ReadCalibrationFile(FormatCalibrationFile(data, backlight));
  if (!again.contents) return "a saved file is refused: " + again.problem;
  if (again.contents->backlight != read.contents->backlight) return "the backlight changed";
  const CalibrationTables& first = read.contents->tables;
  const CalibrationTables& second = again.contents->tables;
  for (int space : kStoredColorSpaces) {
    if (first.GammaTables[space] != second.GammaTables[space]) return "a gamma table changed";
    for (int row : kStoredWhiteRows) {
      if (first.WhiteGainTable[space][row] != second.WhiteGainTable[space][row])
        return "a gain changed";
    }
  }
  return "";
}

// Target rows must number from 1 to kMaxTargetRows, and the round trip runs only when every row
// fits on one saved line.
std::string CheckTargetFileReader(std::string_view bytes) {
  const TargetFileRead read = ReadTargetFile(bytes);
  if (!read.rows) return read.problem.empty() ? "refused without a reason" : "";
  const auto& rows = *read.rows;
  if (rows.empty() || rows.size() > kMaxTargetRows) return "a row count the list cannot hold";
  // A saved line is its four cells and ", "; one longer than a line can be would read in pieces.
  const bool savedLinesFit = std::all_of(rows.begin(), rows.end(), [](const TargetRow& row) {
    return row[0].size() + row[1].size() + row[2].size() + row[3].size() + 5 <= kFileLineLimit;
  });
  // A row too long for one line cannot come back whole, so such input counts as holding without
  // the save.
  if (!savedLinesFit) return "";
  const TargetFileRead again = ReadTargetFile(FormatTargetFile(rows));
  if (!again.rows) return "a saved file is refused: " + again.problem;
  // Only the first kTargetFileRows rows are written. The four-iterator std::equal also fails when
  // the number of rows read back differs from that prefix length.
  const std::size_t saved = std::min<std::size_t>(rows.size(), kTargetFileRows);
  if (!std::equal(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(saved),
                  again.rows->begin(), again.rows->end()))
    return "the saved rows read back differently";
  return "";
}

std::string CheckCubeFileReader(std::string_view bytes) {
  const CubeFileRead read = ReadCubeFile(bytes);
  if (!read.table) return read.problem.empty() ? "refused without a reason" : "";
  if (!read.problem.empty()) return "accepted with a problem: " + read.problem;
  const Lut3d& table = *read.table;
  if (table.size < kCubeMinSize || table.size > kCubeMaxSize) return "a size out of range";
  const auto size = static_cast<std::size_t>(table.size);
  // With size 17 the entries must number 17·17·17 = 4913; the cast to size_t comes after the range
  // check, so the product never starts from a negative size.
  if (table.entries.size() != size * size * size) return "an entry count other than size³";
  for (const Rgb& entry : table.entries) {
    for (double value : entry) {
      if (!std::isfinite(value)) return "an entry that is not finite";
    }
  }
  for (std::size_t c = 0; c < 3; ++c) {
    // Written as a negated less-than so that a NaN bound fails; the width test catches two finite
    // bounds whose difference overflows to infinity.
    if (!(table.domainMin[c] < table.domainMax[c]) ||
        !std::isfinite(table.domainMax[c] - table.domainMin[c]))
      return "an empty or unbounded domain";
  }
  // The darkest and brightest corners of the domain are the first and the last node.
  if (ApplyTetrahedral(table, table.domainMin) != table.entries.front() ||
      ApplyTetrahedral(table, table.domainMax) != table.entries.back())
    return "the interpolation misses a corner node";
  return "";
}

std::string CheckCcmxFileReader(std::string_view bytes) {
  const CcmxFileRead read = ReadCcmxFile(bytes);
  if (!read.file) return read.problem.empty() ? "refused without a reason" : "";
  if (!read.problem.empty()) return "accepted with a problem: " + read.problem;
  const CcmxFile& file = *read.file;
  if (file.instrument.empty()) return "an instrument without a name";
  if (file.display.empty() && file.technology.empty()) return "no display and no technology";
  for (const Vector3& row : file.matrix) {
    for (const double value : row) {
      // The negated comparison makes a NaN entry fail as well as one beyond kCcmxEntryLimit.
      if (!(std::abs(value) <= kCcmxEntryLimit)) return "an entry beyond the limit";
    }
  }
  // The writer rounds to nine decimals, which may tip a matrix at the edge of singular over it.
  const CcmxFileRead again = ReadCcmxFile(FormatCcmxFile(file));
  if (!again.file) {
    // After the rewrite, only a refusal whose reason mentions singular is tolerated; any other
    // refusal of written output is a failure.
    return again.problem.find("singular") != std::string::npos
               ? ""
               : "a written file is refused: " + again.problem;
  }
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      // 5e-10 is half a unit in the ninth decimal, the most that nine-decimal rounding can move an
      // entry.
      if (!(std::abs(again.file->matrix[r][c] - file.matrix[r][c]) <= 5e-10))
        return "the matrix reads back differently";
    }
  }
  // The matrix is taken back from the original, so the comparison below tests only the text
  // fields.
  CcmxFile written = *again.file;
  written.matrix = file.matrix;
  // Quotes and line ends inside a name are written as apostrophes.
  CcmxFile expected = file;
  for (std::string* text :
       {&expected.description, &expected.instrument, &expected.serial, &expected.display,
        &expected.technology, &expected.reference, &expected.created}) {
    // Only the double quote is replaced in the expected copy; every other character must come back
    // as it was read.
    std::replace(text->begin(), text->end(), '"', '\'');
  }
  if (written != expected) return "the names read back differently";
  return "";
}

std::string CheckRunStateReader(std::string_view bytes) {
  const RunStateRead read = ReadRunState(bytes);
  if (!read.state) return read.problem.empty() ? "refused without a reason" : "";
  // The whole state is compared with its equality operator after one save and reload.
  const RunStateRead again = ReadRunState(FormatRunState(*read.state));
  if (!again.state) return "a saved state is refused: " + again.problem;
  if (*again.state != *read.state) return "the saved state reads back differently";
  return "";
}

std::string CheckConfigReader(std::string_view bytes) {
  constexpr int kVersion = 404;
  const std::optional<Settings> read = ParseConfig(bytes, kVersion);
  // A refusal is not a failure here, since ParseConfig gives no reason to check; any settings it
  // accepts must carry the version that was passed in.
  if (!read) return "";
  if (read->version != kVersion) return "accepted with another version";
  // Comparing the optionals also fails when the saved text is refused, because an empty optional
  // differs from the one read.
  if (ParseConfig(FormatConfig(*read), kVersion) != read)
    return "saved settings read back differently";
  return "";
}

namespace {

// Shared by the chart and gamma checks, which differ only in the PointKind and in the format of a
// saved line.
std::string checkPointReader(std::string_view bytes, cli::PointKind kind) {
  const cli::PointFileRead read = cli::ReadPointFile(bytes, kind);
  if (read.problem) {
    // A refusal must drop every point and start its reason with a digit, the number of the bad
    // line.
    if (!read.first.empty() || !read.second.empty()) return "refused but kept points";
    if (read.problem->empty() || !std::isdigit(static_cast<unsigned char>(read.problem->front())))
      return "a refusal that names no line: " + *read.problem;
    return "";
  }
  if (read.first.size() != read.second.size()) return "unpaired values";
  std::string saved;
  for (std::size_t i = 0; i < read.first.size(); ++i) {
    char line[96];
    // %.17g prints enough digits for any double to read back as the same value. Chart lines carry
    // a third column of 1 and end in CR LF, while gamma lines hold two numbers and end in LF.
    std::snprintf(line, sizeof line,
                  kind == cli::PointKind::Chart ? "%.17g %.17g 1\r\n" : "%.17g %.17g\n",
                  read.first[i], read.second[i]);
    saved += line;
  }
  const cli::PointFileRead again = cli::ReadPointFile(saved, kind);
  if (again.problem) return "saved points are refused: " + *again.problem;
  if (again.first != read.first || again.second != read.second)
    return "saved points read back differently";
  return "";
}

}  // namespace

std::string CheckChartPointReader(std::string_view bytes) {
  return checkPointReader(bytes, cli::PointKind::Chart);
}

std::string CheckGammaPointReader(std::string_view bytes) {
  return checkPointReader(bytes, cli::PointKind::Gamma);
}

std::string CheckRecipeReader(std::string_view bytes) {
  const RecipeRead read = ParseJobRecipe(bytes);
  if (!read.recipe) {
    if (read.problem.empty()) return "refused without a reason";
    return read.line < 0 ? "refused at a line before the first" : "";
  }
  if (!read.problem.empty()) return "read, yet with a problem: " + read.problem;
  const JobRecipe& recipe = *read.recipe;
  if (recipe.steps.empty()) return "read without a step";
  int previous = 0;
  for (const RecipeStep& step : recipe.steps) {
    if (step.kind.empty()) return "a step without a kind";
    if (step.line <= previous) return "steps out of the file's order";
    previous = step.line;
    // Settings may share a line but never step back in the file, since is_sorted with < allows
    // equal lines.
    if (!std::is_sorted(
            step.settings.begin(), step.settings.end(),
            [](const RecipeSetting& a, const RecipeSetting& b) { return a.line < b.line; }))
      return "settings out of the file's order";
  }
  for (const std::string* pattern : {&recipe.report, &recipe.certificate}) {
    // Any pattern the reader kept must also pass CheckNamePattern, which counts a truthy result as
    // a refusal, so reading and checking cannot disagree.
    if (CheckNamePattern(*pattern)) return "a name pattern read that is refused: " + *pattern;
  }
  return "";
}

std::string CheckStationSettingsReader(std::string_view bytes) {
  const StationSettings read = ParseStationSettings(bytes);
  // Station settings are never refused, so only the round trip is checked: parse, format, parse
  // again and compare.
  const StationSettings again = ParseStationSettings(FormatStationSettings(read));
  if (again != read) return "saved settings read back differently";
  return "";
}

}  // namespace tintra
