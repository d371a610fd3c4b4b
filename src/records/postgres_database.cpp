#include "records/postgres_database.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <string>

#include "records/connection_text.h"

namespace tintra {
namespace {

// A station waits this long for a server before its records go to the outbox; the connection
// string's own connect_timeout wins.
constexpr const char* kConnectTimeoutSeconds = "5";

// One key every writer of the records takes inside its transaction: stations that migrate the
// schema or write a record at the same moment take turns.
constexpr const char* kRecordsLock = "SELECT pg_advisory_xact_lock(35007)";

// libpq's messages end with a newline, sometimes two lines; one line for ours.
std::string oneLine(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

std::variant<std::unique_ptr<PostgresDatabase>, std::string> PostgresDatabase::Connect(
    const std::string& connection) {
  const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {kConnectTimeoutSeconds, "tintra", connection.c_str(), nullptr};
  pg_conn* handle = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
  const std::string shown = RedactedConnection(connection);
  if (handle == nullptr) return "cannot reach the records server " + shown + ": out of memory";
  if (PQstatus(handle) != CONNECTION_OK) {
    std::string problem =
        "cannot reach the records server " + shown + ": " + oneLine(PQerrorMessage(handle));
    PQfinish(handle);
    return problem;
  }
  // The server's notices (a table that exists already) are not the operator's business.
  PQsetNoticeProcessor(
      handle, [](void*, const char*) {}, nullptr);
  return std::unique_ptr<PostgresDatabase>(new PostgresDatabase(handle, shown));
}

PostgresDatabase::~PostgresDatabase() {
  PQfinish(connection_);
}

SqlResult PostgresDatabase::run(std::string_view sql, const std::vector<SqlValue>& parameters) {
  SqlResult result;
  std::vector<const char*> values;
  values.reserve(parameters.size());
  for (const SqlValue& value : parameters) values.push_back(value ? value->c_str() : nullptr);
  const std::string text(sql);
  PGresult* answer = PQexecParams(connection_, text.c_str(), static_cast<int>(values.size()),
                                  nullptr, values.data(), nullptr, nullptr, /*resultFormat=*/0);
  const ExecStatusType status = PQresultStatus(answer);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    result.problem = "the records server failed: " + oneLine(PQerrorMessage(connection_));
    PQclear(answer);
    return result;
  }
  const int rows = PQntuples(answer);
  const int columns = PQnfields(answer);
  for (int r = 0; r < rows; ++r) {
    SqlRow row;
    for (int c = 0; c < columns; ++c) {
      if (PQgetisnull(answer, r, c)) {
        row.emplace_back();
      } else {
        row.emplace_back(std::string(PQgetvalue(answer, r, c),
                                     static_cast<std::size_t>(PQgetlength(answer, r, c))));
      }
    }
    result.rows.push_back(std::move(row));
  }
  const char* changed = PQcmdTuples(answer);
  result.changed = (changed && *changed) ? std::atoi(changed) : 0;
  PQclear(answer);
  return result;
}

std::optional<std::string> PostgresDatabase::beginWriting() {
  if (auto problem = run("BEGIN").problem) return problem;
  SqlResult locked = run(kRecordsLock);
  if (locked.ok()) return std::nullopt;
  run("ROLLBACK");
  return locked.problem;
}

}  // namespace tintra
