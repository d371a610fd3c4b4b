/*
 * Maps RunRecord values to and from the runs, run_settings, run_results, run_files and outbox
 * tables, using numbered-parameter SQL that both SQLite and PostgreSQL accept. Every value travels
 * as text: numbers are written with std::to_chars and read back with std::from_chars, and SQL NULL
 * becomes an empty string or an empty optional. A run row and its details are inserted together
 * only when the run id is new, so inserting the same run again changes nothing. Reads use the same
 * fixed column list, so kRunColumns, runFields and runOf must keep one order.
 */
#include "records/record_tables.h"

#include <charconv>
#include <system_error>

namespace tintra {
namespace {

// There are eighteen columns. device_seconds sits fourteenth, between ended_at and procedure,
// which is where runFields puts it and runOf reads it.
constexpr std::string_view kRunColumns =
    "run_id, unit_serial, monitor_model, monitor_version, calibration_id, station, operator, "
    "meter_model, meter_serial, meter_correction, software_version, started_at, ended_at, "
    "device_seconds, procedure, result, failure, reason";

// The shortest text that reads back as the same double.
std::string numberText(double value) {
  // 32 characters hold the longest shortest-form text of any double, so to_chars does not run out
  // of room here.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::optional<double> numberOf(const SqlValue& value) {
  if (!value) return std::nullopt;
  double number = 0;
  const auto read = std::from_chars(value->data(), value->data() + value->size(), number);
  // Text that is not a number, like NULL, gives no value rather than 0.
  if (read.ec != std::errc{}) return std::nullopt;
  return number;
}

std::string textOf(const SqlValue& value) {
  return value.value_or(std::string());
}

std::vector<SqlValue> runFields(const RunRecord& r) {
  return {r.runId,
          r.unit.serial,
          r.unit.model,
          r.unit.version,
          r.unit.calibrationId,
          r.station,
          r.operatorName,
          r.meter.model,
          r.meter.serial,
          r.meter.correction,
          r.softwareVersion,
          r.startedAt,
          r.endedAt,
          r.deviceSeconds ? SqlValue(numberText(*r.deviceSeconds)) : SqlValue(),
          r.procedure,
          r.result,
          r.failure,
          r.reason};
}

RunRecord runOf(const SqlRow& row) {
  RunRecord r;
  std::size_t c = 0;
  // Columns are consumed strictly in kRunColumns order: thirteen texts, then the device seconds as
  // a number, then four texts.
  for (std::string* field :
       {&r.runId, &r.unit.serial, &r.unit.model, &r.unit.version, &r.unit.calibrationId, &r.station,
        &r.operatorName, &r.meter.model, &r.meter.serial, &r.meter.correction, &r.softwareVersion,
        &r.startedAt, &r.endedAt}) {
    *field = textOf(row[c++]);
  }
  r.deviceSeconds = numberOf(row[c++]);
  for (std::string* field : {&r.procedure, &r.result, &r.failure, &r.reason}) {
    *field = textOf(row[c++]);
  }
  return r;
}

// A LIKE pattern matching the texts that begin with `prefix`, read literally.
std::string likePrefix(std::string_view prefix) {
  // LIKE wildcards and the backslash itself are escaped with a backslash, so "a_b%" becomes
  // "a\_b\%%" once the trailing '%' is added.
  std::string pattern;
  for (const char c : prefix) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + '%';
}

std::string placeholders(std::size_t count) {
  std::string text;
  // For a count of 3 this gives "$1, $2, $3", one numbered parameter per field.
  for (std::size_t i = 1; i <= count; ++i) text += (i > 1 ? ", $" : "$") + std::to_string(i);
  return text;
}

std::optional<std::string> insertDetails(SqlDatabase& database, const RunRecord& record) {
  const std::string& id = record.runId;
  // Positions are stored from 0, so ORDER BY position restores the vector's order.
  for (std::size_t i = 0; i < record.settings.size(); ++i) {
    const auto& [name, value] = record.settings[i];
    if (auto problem = database
                           .run("INSERT INTO run_settings (run_id, position, name, value) "
                                "VALUES ($1, $2, $3, $4)",
                                {id, std::to_string(i), name, value})
                           .problem)
      return problem;
  }
  for (std::size_t i = 0; i < record.results.size(); ++i) {
    const RecordedResult& result = record.results[i];
    // Each value of a result row becomes its own table row, keyed by row_index and value_index,
    // with the row's item repeated.
    for (std::size_t v = 0; v < result.values.size(); ++v) {
      const auto& [quantity, value] = result.values[v];
      if (auto problem = database
                             .run("INSERT INTO run_results (run_id, row_index, value_index, item, "
                                  "quantity, value) VALUES ($1, $2, $3, $4, $5, $6)",
                                  {id, std::to_string(i), std::to_string(v), result.item, quantity,
                                   numberText(value)})
                             .problem)
        return problem;
    }
  }
  for (std::size_t i = 0; i < record.files.size(); ++i) {
    const RecordedFile& file = record.files[i];
    if (auto problem =
            database
                .run("INSERT INTO run_files (run_id, position, path, sha256, size) "
                     "VALUES ($1, $2, $3, $4, $5)",
                     {id, std::to_string(i), file.path, file.sha256, std::to_string(file.size)})
                .problem)
      return problem;
  }
  return std::nullopt;
}

// The settings, results and files of `record`'s run, read into it.
std::optional<std::string> readDetails(SqlDatabase& database, RunRecord& record) {
  const std::vector<SqlValue> id = {record.runId};
  SqlResult settings =
      database.run("SELECT name, value FROM run_settings WHERE run_id = $1 ORDER BY position", id);
  if (!settings.ok()) return settings.problem;
  for (const SqlRow& row : settings.rows)
    record.settings.emplace_back(textOf(row[0]), textOf(row[1]));

  SqlResult results = database.run(
      "SELECT row_index, item, quantity, value FROM run_results WHERE run_id = $1 "
      "ORDER BY row_index, value_index",
      id);
  if (!results.ok()) return results.problem;
  std::string lastPosition;
  for (const SqlRow& row : results.rows) {
    // Rows come sorted by row_index, and a new RecordedResult starts whenever that index changes.
    // Rows (0,A,V,1), (0,A,I,2) and (1,B,V,3) therefore give two results, holding two values and
    // one.
    if (record.results.empty() || textOf(row[0]) != lastPosition) {
      record.results.push_back({textOf(row[1]), {}});
      lastPosition = textOf(row[0]);
    }
    record.results.back().values.emplace_back(textOf(row[2]), numberOf(row[3]).value_or(0.0));
  }

  SqlResult files = database.run(
      "SELECT path, sha256, size FROM run_files WHERE run_id = $1 ORDER BY position", id);
  if (!files.ok()) return files.problem;
  for (const SqlRow& row : files.rows) {
    // size is read through the number parser, and a NULL or unreadable size becomes 0.
    record.files.push_back({textOf(row[0]), textOf(row[1]),
                            static_cast<std::uintmax_t>(numberOf(row[2]).value_or(0.0))});
  }
  return std::nullopt;
}

}  // namespace

std::variant<bool, std::string> InsertRecord(SqlDatabase& database, const RunRecord& record,
                                             bool outbox) {
  const std::vector<SqlValue> fields = runFields(record);
  // ON CONFLICT DO NOTHING turns an existing run id into a changed count of zero instead of an
  // error.
  SqlResult inserted =
      database.run("INSERT INTO runs (" + std::string(kRunColumns) + ") VALUES (" +
                       placeholders(fields.size()) + ") ON CONFLICT (run_id) DO NOTHING",
                   fields);
  if (!inserted.ok()) return *inserted.problem;
  // An existing run returns false without writing details or an outbox entry. This lets push count
  // runs the server already had and keeps their details from being doubled.
  if (inserted.changed == 0) return false;
  if (auto problem = insertDetails(database, record)) return *problem;
  if (outbox) {
    if (auto problem =
            database.run("INSERT INTO outbox (run_id) VALUES ($1)", {record.runId}).problem)
      return *problem;
  }
  return true;
}

std::variant<std::vector<RunRecord>, std::string> ListRecords(SqlDatabase& database,
                                                              const RecordFilter& filter) {
  std::string sql = "SELECT " + std::string(kRunColumns) + " FROM runs";
  std::vector<SqlValue> parameters;
  // Empty filter fields add no condition, and the others are numbered in the order added, so a
  // serial and a start time give "WHERE unit_serial = $1 AND started_at >= $2".
  const auto where = [&](std::string_view condition, const std::string& value) {
    if (value.empty()) return;
    parameters.push_back(value);
    sql += parameters.size() == 1 ? " WHERE " : " AND ";
    sql += std::string(condition) + " $" + std::to_string(parameters.size());
  };
  where("unit_serial =", filter.serial);
  where("calibration_id =", filter.monitorId);
  // "…T01:00:00Z" takes the runs of that second too, whose times go on to milliseconds.
  std::string since = filter.since;
  // Trimming works because '.' sorts below 'Z', while any longer text sorts above its own prefix.
  if (!since.empty() && since.back() == 'Z') since.pop_back();
  where("started_at >=", since);
  // run_id breaks ties between runs started at the same time, so the order is stable.
  sql += " ORDER BY started_at, run_id";
  SqlResult result = database.run(sql, parameters);
  if (!result.ok()) return *result.problem;
  std::vector<RunRecord> records;
  records.reserve(result.rows.size());
  for (const SqlRow& row : result.rows) records.push_back(runOf(row));
  return records;
}

std::variant<std::optional<RunRecord>, std::string> FindRecord(SqlDatabase& database,
                                                               const std::string& runId) {
  SqlResult result = database.run("SELECT " + std::string(kRunColumns) +
                                      " FROM runs WHERE run_id LIKE $1 ESCAPE '\\'"
                                      " ORDER BY run_id LIMIT 2",
                                  {likePrefix(runId)});
  if (!result.ok()) return *result.problem;
  if (result.rows.empty()) return std::optional<RunRecord>();
  RunRecord record = runOf(result.rows.front());
  // The id is matched as a prefix, and two rows are enough to tell whether the match is unique. An
  // exact id wins because it sorts before the longer ids it prefixes: with runs "ab" and "abc",
  // searching "ab" finds "ab", while "a" is refused as ambiguous.
  if (result.rows.size() > 1 && record.runId != runId)
    return "more than one run begins with '" + runId + "'";
  if (auto problem = readDetails(database, record)) return *problem;
  return std::optional<RunRecord>(std::move(record));
}

std::variant<std::vector<std::string>, std::string> OutboxRunIds(SqlDatabase& database) {
  // Joining runs lets the outbox be sent oldest run first.
  SqlResult result = database.run(
      "SELECT outbox.run_id FROM outbox JOIN runs ON runs.run_id = outbox.run_id "
      "ORDER BY runs.started_at, outbox.run_id");
  if (!result.ok()) return *result.problem;
  std::vector<std::string> ids;
  for (const SqlRow& row : result.rows) ids.push_back(textOf(row[0]));
  return ids;
}

std::optional<std::string> ClearOutbox(SqlDatabase& database, const std::string& runId) {
  // Deleting an id that is not in the outbox affects no row and reports no problem.
  return database.run("DELETE FROM outbox WHERE run_id = $1", {runId}).problem;
}

}  // namespace tintra
