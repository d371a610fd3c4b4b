// Records every run the runner ends in the station's records: the outcome with what the window
// knows of the unit, the meter and the station, the run's settings and results, and the files
// it wrote with their SHA-256.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/event_loop.h"
#include "platform/log_sink.h"
#include "records/record_book.h"
#include "records/run_record.h"
#include "records/station_settings.h"
#include "records/written_files.h"
#include "run/run_outcome.h"

namespace tintra {

// What the window adds to a run's outcome when the run ends.
struct RunFacts {
  RecordedUnit unit;
  RecordedMeter meter;
  std::vector<std::pair<std::string, std::string>> settings;
  std::vector<RecordedResult> results;
  std::vector<std::filesystem::path> files;  // written outside the working folder (a report)
};

class RunRecorder {
 public:
  RunRecorder(EventLoop& loop, LogSink& log, std::string softwareVersion)
      : loop_(loop), log_(log), softwareVersion_(std::move(softwareVersion)) {}

  // The station's folder: its records file and Station.ini. `server` (a connection string)
  // takes the place of Station.ini's; nothing is recorded before a folder is set.
  void keepIn(std::filesystem::path folder, std::optional<std::string> server = std::nullopt);
  const std::filesystem::path& folder() const { return folder_; }
  // The line's server the runs go to, its password (if any) hidden; empty for a station alone.
  std::string shownServer() const;
  // Keeps `server` as the station's in Station.ini (its name and operator as they were), records
  // there from now on; a problem when it cannot be kept (a password is never written down).
  std::optional<std::string> storeServer(const std::string& server);
  // The serial number of the unit the next runs are made on (a job's, the operator's); empty
  // when not known.
  std::string unitSerial;

  // A run starts: its start and the working folder's files now. A second call while the run
  // goes on (one procedure handing over to the next) changes nothing.
  void started(const std::filesystem::path& workingFolder);
  // The runner's end of a run: its record, kept; the record, or none when nothing is recorded.
  std::optional<RunRecord> ended(const RunOutcome& outcome, const RunFacts& facts);

  // The runs recorded of the monitor with calibration ID `calibrationId`, oldest first, and
  // where from: the line's server when it answers, else this station's file; or why neither
  // could be read.
  struct Runs {
    std::vector<RunRecord> runs;
    std::string source;
  };
  std::variant<Runs, std::string> runsOfMonitor(const std::string& calibrationId);

  // The record of the last run, and why it could not be kept or sent, if so.
  const std::optional<RunRecord>& lastRecord() const { return lastRecord_; }
  const std::optional<std::string>& lastProblem() const { return lastProblem_; }

 private:
  RecordBook* book();

  EventLoop& loop_;
  LogSink& log_;
  std::string softwareVersion_;
  std::filesystem::path folder_;
  StationSettings station_;
  std::unique_ptr<RecordBook> book_;  // opened at the first record
  // The run going on: when it started, by the wall clock and by the loop's, and the files.
  std::optional<std::chrono::system_clock::time_point> startedAt_;
  Millis startedOnLoop_ = 0;
  FolderSnapshot before_;
  std::optional<RunRecord> lastRecord_;
  std::optional<std::string> lastProblem_;
};

}  // namespace tintra
