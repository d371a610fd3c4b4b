#include "files/settings.h"

#include <array>
#include <vector>

#include "platform/text_scan.h"

namespace tintra {
namespace {

constexpr int kLineCount = 22;

// Lines ended by CR, LF or CR LF alike; text after a NUL on its line is dropped.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    lines.emplace_back(line.substr(0, line.find('\0')));
    if (end == std::string_view::npos) break;
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crLf ? 2 : 1));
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
  const auto lines = splitLines(text);
  if (lines.empty() || lines[0].empty() || lines[0][0] != '>' ||
      ScanInt(std::string_view(lines[0]).substr(1)) != version) {
    return std::nullopt;
  }
  Settings s;
  s.version = version;
  // Line n (from 1) into its field; a line the file does not have leaves the default, so that
  // a cut-short file is never saved back as empty settings.
  auto textLine = [&lines](std::size_t n, std::string& field) {
    if (n <= lines.size()) field = lines[n - 1];
  };
  auto option = [&lines](std::size_t n, int& field) {
    if (n <= lines.size()) field = optionOf(lines[n - 1]);
  };
  textLine(2, s.monitorPort);
  s.reserved.clear();  // read and not used
  textLine(4, s.meterModel);
  textLine(5, s.meterPort);
  textLine(6, s.baudRate);
  textLine(7, s.dataBits);
  textLine(8, s.parity);
  textLine(9, s.stopBits);
  textLine(10, s.internalPattern);
  textLine(11, s.agingMeasurePeriod);
  textLine(12, s.agingTime);
  textLine(13, s.sensorDeviationX);
  textLine(14, s.sensorDeviationY);
  textLine(15, s.sensorDeviationLv);
  option(16, s.startCalibrationAfterAging);
  option(17, s.audioAlarm);
  textLine(18, s.measurementWait);
  textLine(19, s.measurementDelay);
  textLine(20, s.whitePriorityLevel);
  option(21, s.measureAfterCalibration);
  option(22, s.regammaAfterCalibration);
  return s;
}

FileRead ReadConfigFile(const std::filesystem::path& directory) {
  return ReadRegularFile(directory / kConfigFileName, kConfigFileMaxBytes);
}

bool WriteConfigFile(const std::filesystem::path& directory, const std::string& text) {
  return WriteWholeFile(directory / kConfigFileName, text);
}

}  // namespace tintra
