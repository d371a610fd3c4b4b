// The operator's persisted choices and their file, Config.ini: 22 lines without keys.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace tintra {

inline constexpr const char* kConfigFileName = "Config.ini";
// Far more than 22 settings lines ever need, even with long device paths for the ports.
inline constexpr std::size_t kConfigFileMaxBytes = 8192;

// The "SYS:" lines of a Config.ini that is there but cannot serve.
inline constexpr const char* kConfigNotAFileText =
    "Config.ini is not a regular file; the default settings are used and not saved";
inline constexpr const char* kConfigTooLargeText =
    "Config.ini is too large for a settings file; the default settings are used";
inline constexpr const char* kConfigUnreadableText =
    "Cannot read Config.ini; the default settings are used";
inline constexpr const char* kConfigNotSavedText =
    "Cannot write Config.ini; the settings are kept for this run only";

// Texts exactly as the Setup page's controls show them; the four options are 0 or 1.
struct Settings {
  int version = 0;  // 100 × major + minor of the program
  std::string monitorPort;
  std::string reserved;  // always written empty
  std::string meterModel = "CA-210";
  std::string meterPort;
  std::string baudRate = "9600";
  std::string dataBits = "7";
  std::string parity = "Even";
  std::string stopBits = "2";
  std::string internalPattern = "100% Color Bars";
  std::string agingMeasurePeriod = "1";  // minutes
  std::string agingTime = "60";          // minutes
  std::string sensorDeviationX = "0";    // 1/10000 of x
  std::string sensorDeviationY = "0";    // 1/10000 of y
  std::string sensorDeviationLv = "0";   // cd/m²
  int startCalibrationAfterAging = 0;
  int audioAlarm = 0;
  std::string measurementWait = "350";    // ms
  std::string measurementDelay = "1000";  // ms
  std::string whitePriorityLevel = "15";
  int measureAfterCalibration = 0;
  int regammaAfterCalibration = 0;

  bool operator==(const Settings&) const = default;
};

// The file's text: ">" + version, then the 21 other lines, each ended by CR LF.
std::string FormatConfig(const Settings& settings);
// The settings of a file written by program version `version`; nullopt when the first line is
// not ">" followed by that version. Lines end in CR, LF or CR LF, and a NUL ends its line early.
// Settings whose lines are missing keep their defaults; options that are not numbers read as 0.
std::optional<Settings> ParseConfig(std::string_view text, int version);

// Config.ini in `directory`, read as ReadRegularFile reads (at most kConfigFileMaxBytes).
FileRead ReadConfigFile(const std::filesystem::path& directory);
// Replaces Config.ini in `directory` as a whole. False when it cannot be written.
bool WriteConfigFile(const std::filesystem::path& directory, const std::string& text);

}  // namespace tintra
