#include "settings/settings.h"

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/text_file.h"
#include "platform/text_scan.h"

namespace tintra {
namespace {

constexpr int kLineCount = 22;

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

int optionOf(const std::string& line) {
  return ScanInt(line).value_or(0);
}

}  // namespace

std::string FormatConfig(const Settings& s) {
  const std::array<std::string, kLineCount> lines = {
      ">" + std::to_string(s.version),
      s.monitorPort,
      s.reserved,
      s.meterModel,
      s.meterPort,
      s.baudRate,
      s.dataBits,
      s.parity,
      s.stopBits,
      s.internalPattern,
      s.agingMeasurePeriod,
      s.agingTime,
      s.sensorDeviationX,
      s.sensorDeviationY,
      s.sensorDeviationLv,
      std::to_string(s.startCalibrationAfterAging),
      std::to_string(s.audioAlarm),
      s.measurementWait,
      s.measurementDelay,
      s.whitePriorityLevel,
      std::to_string(s.measureAfterCalibration),
      std::to_string(s.regammaAfterCalibration),
  };
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::optional<Settings> ParseConfig(std::string_view text, int version) {
  auto lines = splitLines(text);
  if (lines.empty() || lines[0].empty() || lines[0][0] != '>' ||
      ScanInt(std::string_view(lines[0]).substr(1)) != version) {
    return std::nullopt;
  }
  lines.resize(kLineCount);
  Settings s;
  s.version = version;
  s.monitorPort = lines[1];
  s.reserved.clear();  // read and not used
  s.meterModel = lines[3];
  s.meterPort = lines[4];
  s.baudRate = lines[5];
  s.dataBits = lines[6];
  s.parity = lines[7];
  s.stopBits = lines[8];
  s.internalPattern = lines[9];
  s.agingMeasurePeriod = lines[10];
  s.agingTime = lines[11];
  s.sensorDeviationX = lines[12];
  s.sensorDeviationY = lines[13];
  s.sensorDeviationLv = lines[14];
  s.startCalibrationAfterAging = optionOf(lines[15]);
  s.audioAlarm = optionOf(lines[16]);
  s.measurementWait = lines[17];
  s.measurementDelay = lines[18];
  s.whitePriorityLevel = lines[19];
  s.measureAfterCalibration = optionOf(lines[20]);
  s.regammaAfterCalibration = optionOf(lines[21]);
  return s;
}

std::optional<std::string> ReadConfigFile(const std::filesystem::path& directory) {
  std::ifstream file(directory / kConfigFileName, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool WriteConfigFile(const std::filesystem::path& directory, const std::string& text) {
  return WriteWholeFile(directory / kConfigFileName, text);
}

}  // namespace tintra
