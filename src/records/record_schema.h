// The records' schema, the same on the embedded file and on a line's server, and the migrations
// that bring either from any earlier version to the current one.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "records/sql_database.h"

namespace tintra {

// Version 1: runs, their settings, results and files, and the outbox of records for a server.
// Version 2: each run's device time; the runs found by serial number and monitor ID by index.
inline constexpr int kRecordSchemaVersion = 2;

// Brings `database` to schema version `target` in one writing transaction: an empty database
// gets every step, an older one the steps it lacks. Refuses a schema newer than this program's.
std::optional<std::string> MigrateRecords(SqlDatabase& database, int target = kRecordSchemaVersion);

}  // namespace tintra
