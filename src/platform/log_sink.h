// Where device layers and procedures write their log lines; the log pane implements it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tintra {

// Log categories with a name of their own; any other value below 10 logs as a measurement line,
// 10 and above as a calibration line (callers usually pass the running operation code).
enum LogCategory : int {
  kLogSystem = 0,
  kLogAging = 50,
  kLogPosition = 254,
  kLogDebug = 255,
};

// The prefix a category writes: "SYS:", "POS:" and "DBG:" without a space, the others with one.
std::string_view LogPrefix(int category);

class LogSink {
 public:
  virtual ~LogSink() = default;
  // Appends prefix + text + "\n"; debug lines are dropped.
  virtual void LogLine(int category, std::string_view text) = 0;
};

// Keeps the finished lines (prefix included, no line feed); for tests and the terminal front end.
class RecordingLog final : public LogSink {
 public:
  void LogLine(int category, std::string_view text) override {
    if (category == kLogDebug) return;
    lines.push_back(std::string(LogPrefix(category)) + std::string(text));
  }
  std::vector<std::string> lines;
};

}  // namespace tintra
