#include "app/run_recorder.h"

#include <algorithm>
#include <utility>

#include "records/connection_text.h"
#include "records/file_digest.h"
#include "records/record_tables.h"

namespace tintra {

void RunRecorder::keepIn(std::filesystem::path folder, std::optional<std::string> server) {
  folder_ = std::move(folder);
  book_.reset();
  StationSettingsRead read = ReadStationSettings(folder_);
  if (read.problem) log_.LogLine(kLogSystem, *read.problem);
  station_ = std::move(read.settings);
  if (server) station_.server = *server;
}

RecordBook* RunRecorder::book() {
  if (book_) return book_.get();
  auto opened = RecordBook::Open(folder_ / kRecordsFileName, station_.server);
  if (auto* problem = std::get_if<std::string>(&opened)) {
    lastProblem_ = *problem;
    return nullptr;
  }
  book_ = std::move(std::get<std::unique_ptr<RecordBook>>(opened));
  return book_.get();
}

std::string RunRecorder::shownServer() const {
  return RedactedConnection(station_.server);
}

std::optional<std::string> RunRecorder::storeServer(const std::string& server) {
  if (folder_.empty()) return std::string("no records are kept");
  if (!server.empty() && !IsServerConnection(server))
    return "not a PostgreSQL connection: postgresql://… or libpq's key=value words";
  StationSettings settings = ReadStationSettings(folder_).settings;
  settings.server = server;
  if (auto problem = WriteStationSettings(folder_, settings)) return problem;
  keepIn(folder_);
  return std::nullopt;
}

std::variant<RunRecorder::Runs, std::string> RunRecorder::runsOfMonitor(
    const std::string& calibrationId) {
  if (folder_.empty()) return std::string("no records are kept");
  RecordBook* records = book();
  if (records == nullptr) return *lastProblem_;
  const RecordFilter filter{"", calibrationId, ""};
  std::string source = "this station's records";
  if (records->hasServer()) {
    auto server = records->server();
    if (auto* database = std::get_if<SqlDatabase*>(&server)) {
      auto listed = ListRecords(**database, filter);
      if (auto* runs = std::get_if<std::vector<RunRecord>>(&listed))
        return Runs{std::move(*runs), "the line's records"};
      source += " (the line's server: " + std::get<std::string>(listed) + ")";
    } else {
      source += " (the line's server does not answer)";
    }
  }
  auto listed = ListRecords(records->local(), filter);
  if (auto* problem = std::get_if<std::string>(&listed)) return *problem;
  return Runs{std::move(std::get<std::vector<RunRecord>>(listed)), source};
}

void RunRecorder::started(const std::filesystem::path& workingFolder) {
  if (startedAt_) return;
  startedAt_ = std::chrono::system_clock::now();
  startedOnLoop_ = loop_.now();
  before_ = FolderSnapshot::Take(workingFolder);
}

std::optional<RunRecord> RunRecorder::ended(const RunOutcome& outcome, const RunFacts& facts) {
  const auto now = std::chrono::system_clock::now();
  // A run refused at its start never locked anything: it starts and ends now.
  const auto startedAt = startedAt_.value_or(now);
  const Millis startedOnLoop = startedAt_ ? startedOnLoop_ : loop_.now();
  const FolderSnapshot before = std::exchange(before_, FolderSnapshot());
  startedAt_.reset();
  if (folder_.empty()) return std::nullopt;

  RunRecord record;
  record.runId = NewRunId();
  record.unit = facts.unit;
  record.unit.serial = unitSerial;
  record.station = StationName(station_);
  record.operatorName = OperatorName(station_);
  record.meter = facts.meter;
  record.softwareVersion = softwareVersion_;
  record.startedAt = RecordTimeOf(startedAt);
  record.endedAt = RecordTimeOf(now);
  record.deviceSeconds = static_cast<double>(loop_.now() - startedOnLoop) / 1000.0;
  record.procedure = outcome.procedure;
  record.result = std::string(ResultName(outcome.result));
  record.failure = std::string(FailureName(outcome.failure));
  record.reason = outcome.reason;
  record.settings = facts.settings;
  record.results = facts.results;
  std::vector<std::filesystem::path> files = before.writtenSince();
  for (const auto& file : facts.files) {
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  for (const auto& file : files) {
    auto digest = DigestFile(file);
    if (auto* recorded = std::get_if<RecordedFile>(&digest)) record.files.push_back(*recorded);
  }

  lastProblem_.reset();
  if (RecordBook* records = book()) {
    const RecordKept kept = records->keep(record);
    lastProblem_ = kept.problem ? kept.problem : kept.serverProblem;
    if (kept.problem) {
      log_.LogLine(kLogSystem, "The run was not recorded: " + *kept.problem);
    } else if (kept.serverProblem) {
      log_.LogLine(kLogSystem,
                   "The run's record waits for the records server: " + *kept.serverProblem);
    }
  } else {
    log_.LogLine(kLogSystem, "The run was not recorded: " + *lastProblem_);
  }
  lastRecord_ = record;
  return record;
}

}  // namespace tintra
