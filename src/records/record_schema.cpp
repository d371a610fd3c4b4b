/*
 * Creates or upgrades the records schema on either database by running lists of SQL statements and
 * keeping the version reached in a one-row tintra_schema table. kSteps[n] holds the statements
 * that take a database from version n to n+1, so a new version needs a new statement array, an
 * entry in kSteps and a larger kRecordSchemaVersion. migrate reads the stored version, runs the
 * missing steps in order and writes the new number. MigrateRecords runs all of this inside
 * InWritingTransaction.
 */
#include "records/record_schema.h"

#include <array>
#include <charconv>
#include <span>
#include <string_view>

namespace tintra {
namespace {

// Each step's statements, in the SQL both SQLite and PostgreSQL take. Times are ISO 8601 text
// in UTC, which sorts as it reads on either database.
constexpr std::array kVersion1 = {
    std::string_view{R"(CREATE TABLE runs (
  run_id TEXT PRIMARY KEY,
  unit_serial TEXT NOT NULL,
  monitor_model TEXT NOT NULL,
  monitor_version TEXT NOT NULL,
  calibration_id TEXT NOT NULL,
  station TEXT NOT NULL,
  operator TEXT NOT NULL,
  meter_model TEXT NOT NULL,
  meter_serial TEXT NOT NULL,
  meter_correction TEXT NOT NULL,
  software_version TEXT NOT NULL,
  started_at TEXT NOT NULL,
  ended_at TEXT NOT NULL,
  procedure TEXT NOT NULL,
  result TEXT NOT NULL,
  failure TEXT NOT NULL,
  reason TEXT NOT NULL))"},
    std::string_view{R"(CREATE TABLE run_settings (
  run_id TEXT NOT NULL REFERENCES runs (run_id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (run_id, position)))"},
    std::string_view{R"(CREATE TABLE run_results (
  run_id TEXT NOT NULL REFERENCES runs (run_id) ON DELETE CASCADE,
  row_index INTEGER NOT NULL,
  value_index INTEGER NOT NULL,
  item TEXT NOT NULL,
  quantity TEXT NOT NULL,
  value DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (run_id, row_index, value_index)))"},
    std::string_view{R"(CREATE TABLE run_files (
  run_id TEXT NOT NULL REFERENCES runs (run_id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  path TEXT NOT NULL,
  sha256 TEXT NOT NULL,
  size BIGINT NOT NULL,
  PRIMARY KEY (run_id, position)))"},
    // The records a station still owes its server, by run id.
    std::string_view{R"(CREATE TABLE outbox (
  run_id TEXT PRIMARY KEY REFERENCES runs (run_id) ON DELETE CASCADE))"},
};

// device_seconds is added nullable, so runs recorded under version 1 read back with no device
// time. The indexes match ListRecords' filters on serial or monitor ID sorted by start time.
constexpr std::array kVersion2 = {
    std::string_view{"ALTER TABLE runs ADD COLUMN device_seconds DOUBLE PRECISION"},
    std::string_view{"CREATE INDEX runs_by_serial ON runs (unit_serial, started_at)"},
    std::string_view{"CREATE INDEX runs_by_monitor ON runs (calibration_id, started_at)"},
};

constexpr std::array<std::span<const std::string_view>, kRecordSchemaVersion> kSteps = {
    std::span<const std::string_view>(kVersion1), std::span<const std::string_view>(kVersion2)};

constexpr std::string_view kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS tintra_schema (version INTEGER NOT NULL)";

std::variant<int, std::string> readVersion(SqlDatabase& database) {
  SqlResult result = database.run("SELECT version FROM tintra_schema");
  if (!result.ok()) return *result.problem;
  // An empty table means the database was never migrated: it is treated as version 0, so every
  // step runs.
  if (result.rows.empty()) return 0;
  int version = 0;
  const SqlValue& text = result.rows.front().front();
  if (!text ||
      std::from_chars(text->data(), text->data() + text->size(), version).ec != std::errc{})
    return std::string("the records' schema version is not a number");
  return version;
}

std::optional<std::string> migrate(SqlDatabase& database, int target) {
  // Creating the version table first, with IF NOT EXISTS, lets the read below work on a new, empty
  // database.
  if (auto problem = database.run(kCreateVersionTable).problem) return problem;
  auto read = readVersion(database);
  if (auto* problem = std::get_if<std::string>(&read)) return *problem;
  const int version = std::get<int>(read);
  if (version > kRecordSchemaVersion) {
    return database.describe() + " holds records of schema version " + std::to_string(version) +
           ", newer than this program's " + std::to_string(kRecordSchemaVersion);
  }
  // Going from version 1 to target 2 runs only kVersion2. A target at or below the stored version
  // runs nothing, and the stored number is never lowered.
  for (int step = version; step < target; ++step) {
    for (std::string_view statement : kSteps[static_cast<std::size_t>(step)]) {
      if (auto problem = database.run(statement).problem) return problem;
    }
  }
  if (version >= target) return std::nullopt;
  const std::string updated = std::to_string(target);
  // Version 0 means the table has no row yet, so the first write inserts it and later ones update
  // it.
  const SqlResult written =
      version == 0 ? database.run("INSERT INTO tintra_schema (version) VALUES ($1)", {updated})
                   : database.run("UPDATE tintra_schema SET version = $1", {updated});
  return written.problem;
}

}  // namespace

std::optional<std::string> MigrateRecords(SqlDatabase& database, int target) {
  return InWritingTransaction(database, [&] { return migrate(database, target); });
}

}  // namespace tintra
