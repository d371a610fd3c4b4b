/*
 * Implements the "cal2" subcommand. It checks the shape of the arguments, reads the file through
 * ReadCalibrationFileAt, and either stops (check) or applies what was read to a fresh
 * CalibrationData and prints it as text or as one JSON line. Both printers walk the tables in the
 * same order. They give the white gains of rows whose loaded flag has bit 0 set, then the colour
 * spaces whose gamma table was loaded. Exit status is 0 on success, 1 when the file cannot be
 * opened or does not load, and 2 for bad arguments.
 */
#include "cli/cal2_command.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "color/color_space.h"
#include "files/calibration_file_reader.h"

namespace tintra::cli {
namespace {

constexpr const char* kUsage =
    "Usage: tintra-cli cal2 show FILE [--json]\n"
    "       tintra-cli cal2 check FILE\n"
    "Reads a calibration data file (.cal2) or a saved log as the Calibration page's \"Load\"\n"
    "does. show prints what a load would take; check prints nothing when the file loads.\n"
    "A file that does not load gives its reason and exit status 1.\n";

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string spaceName(int space) {
  return std::string(ColorSpaceName(static_cast<ColorSpaceId>(space)));
}

void showText(const CalibrationData& data, const CalibrationFileContents& contents,
              std::ostream& out) {
  out << "id: " << data.CalibrationId << '\n';
  out << "backlight: "
      << (contents.backlight ? std::to_string(*contents.backlight) : std::string("unchanged"))
      << '\n';
  const auto& tables = contents.tables;
  for (int space = 0; space < kDataColorSpaces; ++space) {
    for (int row = 0; row < static_cast<int>(kWhiteRowLabels.size()); ++row) {
      // Only a row whose loaded flag has bit 0 set is printed; any other bits of the flag are
      // ignored.
      if (!(tables.WhiteGainLoaded[space][row] & 1)) continue;
      const RgbBytes& gain = tables.WhiteGainTable[space][row];
      // The int{} conversions make the gain bytes print as numbers, not as characters.
      out << "gain " << spaceName(space) << ' ' << kWhiteRowLabels[row] << ": " << int{gain[0]}
          << ' ' << int{gain[1]} << ' ' << int{gain[2]} << '\n';
    }
  }
  out << "gamma tables:";
  for (int space = 0; space < kDataColorSpaces; ++space) {
    if (tables.GammaTableLoaded[space]) out << ' ' << spaceName(space);
  }
  out << '\n';
}

void showJson(const CalibrationData& data, const CalibrationFileContents& contents,
              std::ostream& out) {
  // The backlight is printed as a number when the file sets it, and as JSON null when the file
  // leaves it unchanged.
  out << "{\"id\":" << jsonString(data.CalibrationId) << ",\"backlight\":"
      << (contents.backlight ? std::to_string(*contents.backlight) : std::string("null"))
      << ",\"gains\":[";
  const auto& tables = contents.tables;
  // The separator is empty for the first element and "," after it, so the array has no leading or
  // trailing comma.
  const char* separator = "";
  for (int space = 0; space < kDataColorSpaces; ++space) {
    for (int row = 0; row < static_cast<int>(kWhiteRowLabels.size()); ++row) {
      if (!(tables.WhiteGainLoaded[space][row] & 1)) continue;
      const RgbBytes& gain = tables.WhiteGainTable[space][row];
      out << separator << "{\"colorSpace\":" << space << ",\"row\":" << row
          << ",\"kelvin\":" << kWhiteRowLabels[row] << ",\"rgb\":[" << int{gain[0]} << ','
          << int{gain[1]} << ',' << int{gain[2]} << "]}";
      separator = ",";
    }
  }
  out << "],\"gammaTables\":[";
  separator = "";
  for (int space = 0; space < kDataColorSpaces; ++space) {
    if (!tables.GammaTableLoaded[space]) continue;
    out << separator << space;
    separator = ",";
  }
  out << "]}\n";
}

}  // namespace

int RunCal2Command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  const bool show = !args.empty() && args[0] == "show";
  const bool check = !args.empty() && args[0] == "check";
  // --json is accepted only as the third argument of show.
  const bool json = show && args.size() == 3 && args[2] == "--json";
  // "show a.cal2 --json" passes this check. "check a.cal2 --json" has three arguments with json
  // false, so it prints the usage on err and returns 2.
  if ((!show && !check) || args.size() < 2 || (args.size() > 2 && !json)) {
    err << kUsage;
    return 2;
  }
  if (args[1].empty()) {
    err << "tintra-cli cal2: FILE needs a name, not an empty one\n";
    return 2;
  }
  const std::filesystem::path path(args[1]);
  // An empty result means the file could not be opened. A result without contents means it opened
  // but was refused, and its problem holds the reason.
  const auto read = ReadCalibrationFileAt(path);
  if (!read) {
    err << "tintra-cli cal2: " << path.string() << " cannot be opened\n";
    return 1;
  }
  if (!read->contents) {
    err << "tintra-cli cal2: " << path.string() << " does not load: " << read->problem << '\n';
    return 1;
  }
  if (check) return 0;
  CalibrationData data;
  // The path's stem (for example "panel" for "dir/panel.cal2") is handed to the load. The printed
  // id is whatever this call leaves in data.CalibrationId.
  ApplyCalibrationFile(data, *read->contents, path.stem().string());
  if (json) {
    showJson(data, *read->contents, out);
  } else {
    showText(data, *read->contents, out);
  }
  return 0;
}

}  // namespace tintra::cli
