// The log pane: the running record of everything the program does, and its saves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/log_sink.h"
#include "platform/prompts.h"
#include "platform/sound.h"

namespace tintra {

struct ColorReading;

// The pane's text lives in its Edit model (control 1012); lines are only ever appended, so the
// cost of a line never depends on how long the log already is.
class CLogEdit final : public LogSink {
 public:
  explicit CLogEdit(Edit& pane) : pane_(pane) {}

  void LogLine(int category, std::string_view text) override;
  void ClearLog();
  const std::string& text() const { return pane_.text(); }

 private:
  Edit& pane_;
};

// "u:... v':... x:... y:... Lv:... T:... Δuv:..." for a reading.
std::string FormatReading(const ColorReading& reading);
void LogReading(LogSink& log, int category, const ColorReading& reading);

// What is not connected, as the log says it; none when both devices are there.
std::optional<std::string_view> MissingConnection(bool monitorOk, bool meterOk);
// True when both devices are there; otherwise the error sound, one "SYS:" line naming what is
// missing, and false.
bool RequireConnection(bool monitorOk, bool meterOk, LogSink& log, Sound& sound);

// Asks for a file name (proposed `monitorId` + "Log") and writes the pane's text with CR LF line
// ends. Nothing is written when the operator cancels or the file cannot be written.
void SaveLog(const CLogEdit& log, const std::string& monitorId, Prompts& prompts);
// The same for the aging lines (proposed `monitorId` + "Aging"), one line each.
void SaveAgingLines(const std::vector<std::string>& agingLines, const std::string& monitorId,
                    Prompts& prompts);

}  // namespace tintra
