// Writing a run's record into the records' tables and reading records back, the same on the
// embedded file and on a server.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "records/run_record.h"
#include "records/sql_database.h"

namespace tintra {

// Which runs a listing takes; an empty field takes all.
struct RecordFilter {
  std::string serial;
  std::string monitorId;  // the calibration ID
  std::string since;      // runs started at or after this ISO 8601 date or UTC time
};

// Inserts `record` inside the caller's transaction, unless a record of its run id is there
// already (a resent record): true when it was new. `outbox` also marks it as owed to a server.
std::variant<bool, std::string> InsertRecord(SqlDatabase& database, const RunRecord& record,
                                             bool outbox);

// The runs `filter` takes, oldest first, without their settings, results and files.
std::variant<std::vector<RunRecord>, std::string> ListRecords(SqlDatabase& database,
                                                              const RecordFilter& filter);

// The whole record of the run whose id is or begins with `runId`; none when no run has it, a
// problem when several do.
std::variant<std::optional<RunRecord>, std::string> FindRecord(SqlDatabase& database,
                                                               const std::string& runId);

// The run ids owed to a server, oldest first.
std::variant<std::vector<std::string>, std::string> OutboxRunIds(SqlDatabase& database);
// Forgets that `runId` is owed (it has reached the server).
std::optional<std::string> ClearOutbox(SqlDatabase& database, const std::string& runId);

}  // namespace tintra
