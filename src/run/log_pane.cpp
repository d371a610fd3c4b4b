#include "run/log_pane.h"

#include <cstdio>

#include "meters/color_reading.h"
#include "platform/device_text.h"
#include "platform/text_file.h"

namespace tintra {
namespace {

constexpr const char* kSaveReportFilter = "Save Report (*.txt)|*.txt||";

// Asks where to save, then writes `text` with CR LF line ends; the wait cursor shows meanwhile.
void saveText(const std::string& proposedName, const std::string& text, Prompts& prompts) {
  const auto path = prompts.askFileName(
      {FileDialogRequest::Kind::Save, proposedName, "txt", kSaveReportFilter, true});
  if (!path) return;
  prompts.setWaitCursor(true);
  // A file that cannot be written is passed over silently, as every save of this kind is.
  WriteWholeFile(*path, ToCrLf(text));
  prompts.setWaitCursor(false);
}

}  // namespace

void CLogEdit::LogLine(int category, std::string_view text) {
  if (category == kLogDebug) return;
  std::string line(LogPrefix(category));
  // Device texts reach the log; none of them may start a line of its own or drive a terminal.
  line.append(PrintableText(text));
  line += '\n';
  pane_.append(line);
}

void CLogEdit::ClearLog() {
  pane_.setText({});
}

std::string FormatReading(const ColorReading& r) {
  char text[160];
  std::snprintf(text, sizeof text,
                "u:%6.4lf v':%6.4lf x:%6.4lf y:%6.4lf Lv:%6.2lf T:%5d Δuv:%6.4lf", r.uPrime,
                r.vPrime, r.x, r.y, r.lv, r.cct, r.deltaUv);
  return text;
}

void LogReading(LogSink& log, int category, const ColorReading& reading) {
  log.LogLine(category, FormatReading(reading));
}

std::optional<std::string_view> MissingConnection(bool monitorOk, bool meterOk) {
  if (monitorOk && meterOk) return std::nullopt;
  return !monitorOk && !meterOk ? "Monitor&Colormeter is not connected."
         : !monitorOk           ? "Monitor is not connected."
                                : "Colorimeter is not connected.";
}

bool RequireConnection(bool monitorOk, bool meterOk, LogSink& log, Sound& sound) {
  const auto missing = MissingConnection(monitorOk, meterOk);
  if (!missing) return true;
  sound.play(kErrorSound, false);
  log.LogLine(kLogSystem, *missing);
  return false;
}

void SaveLog(const CLogEdit& log, const std::string& monitorId, Prompts& prompts) {
  saveText(monitorId + "Log", log.text(), prompts);
}

void SaveAgingLines(const std::vector<std::string>& agingLines, const std::string& monitorId,
                    Prompts& prompts) {
  std::string text;
  for (const auto& line : agingLines) text += line + "\n";
  saveText(monitorId + "Aging", text, prompts);
}

}  // namespace tintra
