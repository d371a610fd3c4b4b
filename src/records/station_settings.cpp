#include "records/station_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "files/text_lines.h"
#include "platform/text_file.h"
#include "records/connection_text.h"

namespace tintra {
namespace {

constexpr std::string_view kStationKey = "Station=";
constexpr std::string_view kOperatorKey = "Operator=";
constexpr std::string_view kServerKey = "Server=";

std::string trimmed(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

StationSettings ParseStationSettings(std::string_view text) {
  StationSettings settings;
  for (std::string_view line : SplitFileLines(TextBeforeEndOfFileMark(text), kMaxTextFileBytes)) {
    for (const auto& [key, field] : {std::pair{kStationKey, &settings.station},
                                     std::pair{kOperatorKey, &settings.operatorName},
                                     std::pair{kServerKey, &settings.server}}) {
      if (line.substr(0, key.size()) == key) *field = trimmed(line.substr(key.size()));
    }
  }
  return settings;
}

std::string FormatStationSettings(const StationSettings& settings) {
  return ToCrLf(std::string(kStationKey) + settings.station + "\n" + std::string(kOperatorKey) +
                settings.operatorName + "\n" + std::string(kServerKey) + settings.server + "\n");
}

StationSettingsRead ReadStationSettings(const std::filesystem::path& folder) {
  const auto file = folder / kStationSettingsFileName;
  const FileRead read = ReadRegularFile(file, kStationSettingsMaxBytes);
  if (!read.error) return {ParseStationSettings(read.bytes), std::nullopt};
  if (*read.error == FileReadError::Absent) return {};
  return {{}, file.string() + " cannot be read as the station's settings; the defaults are used"};
}

std::optional<std::string> WriteStationSettings(const std::filesystem::path& folder,
                                                const StationSettings& settings) {
  if (CarriesPassword(settings.server))
    return "the records server's password is not stored: put it in ~/.pgpass or PGPASSWORD";
  const auto file = folder / kStationSettingsFileName;
  if (!WriteWholeFile(file, FormatStationSettings(settings)))
    return "cannot write " + file.string();
  return std::nullopt;
}

std::string StationName(const StationSettings& settings) {
  if (!settings.station.empty()) return settings.station;
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') return host.data();
  return "unnamed station";
}

std::string OperatorName(const StationSettings& settings) {
  if (!settings.operatorName.empty()) return settings.operatorName;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_name) return user->pw_name;
  if (const char* name = std::getenv("USER")) return name;
  return "unknown";
}

}  // namespace tintra
