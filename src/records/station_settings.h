// The station's own settings, in a file of ours beside Config.ini (whose layout stays as it
// was): the station's name, its operator and the line's records server. Never a password: the
// server's credentials come from libpq's own sources (~/.pgpass, PGPASSWORD …).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tintra {

inline constexpr const char* kStationSettingsFileName = "Station.ini";
// A few short lines; anything larger is not this file.
inline constexpr std::size_t kStationSettingsMaxBytes = 16 * 1024;

struct StationSettings {
  std::string station;       // empty: the host's name
  std::string operatorName;  // empty: the login's name
  std::string server;        // a connection string; empty for a station on its own

  bool operator==(const StationSettings&) const = default;
};

// "Station=", "Operator=" and "Server=" lines (LF or CR LF); other lines are left alone, and
// a value's surrounding blanks dropped.
StationSettings ParseStationSettings(std::string_view text);
// The file's text, CR LF line ends.
std::string FormatStationSettings(const StationSettings& settings);

struct StationSettingsRead {
  StationSettings settings;            // the defaults when the file is absent or unusable
  std::optional<std::string> problem;  // why a file that is there was not used
};
StationSettingsRead ReadStationSettings(const std::filesystem::path& folder);
// Writes the file in `folder` whole or not at all; a problem when it cannot, or when the server
// string carries a password (which is never written down).
std::optional<std::string> WriteStationSettings(const std::filesystem::path& folder,
                                                const StationSettings& settings);

// Who and where, for a record: the configured names, else the host's and the login's.
std::string StationName(const StationSettings& settings);
std::string OperatorName(const StationSettings& settings);

}  // namespace tintra
