// One run as the records keep it: the unit, the station, the meter, how the run ended, its
// settings, its per-row results and the files it wrote.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tintra {

struct RecordedUnit {
  std::string serial;         // the unit's serial number, when the operator or the job gave it
  std::string model;          // what the monitor said it is
  std::string version;        // the monitor's firmware version
  std::string calibrationId;  // the monitor's calibration ID (the Cal. ID box)

  bool operator==(const RecordedUnit&) const = default;
};

struct RecordedMeter {
  std::string model;
  std::string serial;
  std::string correction;  // the correction in use, "none" without one

  bool operator==(const RecordedMeter&) const = default;
};

// One row or patch of a run's results: its name and its figures by quantity.
struct RecordedResult {
  std::string item;
  std::vector<std::pair<std::string, double>> values;

  bool operator==(const RecordedResult&) const = default;
};

struct RecordedFile {
  std::string path;
  std::string sha256;  // lower-case hexadecimal
  std::uintmax_t size = 0;

  bool operator==(const RecordedFile&) const = default;
};

struct RunRecord {
  std::string runId;  // unique on every station: the key a server deduplicates by
  RecordedUnit unit;
  std::string station;
  std::string operatorName;
  RecordedMeter meter;
  std::string softwareVersion;
  std::string startedAt;  // UTC, ISO 8601 ("2026-12-18T01:23:45.120Z")
  std::string endedAt;
  std::optional<double> deviceSeconds;  // how long the run kept the devices, by the run's clock
  std::string procedure;                // "calibration", "verification" …
  std::string result;                   // "completed", "stopped" or "failed"
  std::string failure;                  // the failure's kind, "none" unless failed
  std::string reason;                   // what the operator was told
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<RecordedResult> results;
  std::vector<RecordedFile> files;

  bool operator==(const RunRecord&) const = default;
};

// A new run id: 128 random bits as a UUID (version 4).
std::string NewRunId();

// A moment as the records write it: UTC, ISO 8601, to the millisecond, so that the runs of one
// station sort in the order they ran ("2026-12-18T01:23:45.120Z").
std::string RecordTimeOf(std::chrono::system_clock::time_point moment);

}  // namespace tintra
