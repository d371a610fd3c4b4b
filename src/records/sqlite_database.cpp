#include "records/sqlite_database.h"

#include <sqlite3.h>

#include <charconv>
#include <string>

namespace tintra {
namespace {

// How long a writer waits for another process (a second station program on the same folder)
// to finish its transaction before it gives up.
constexpr int kBusyWaitMs = 10000;

std::string problemOf(sqlite3* handle, std::string_view what) {
  return std::string(what) + ": " + sqlite3_errmsg(handle);
}

}  // namespace

std::variant<std::unique_ptr<SqliteDatabase>, std::string> SqliteDatabase::Open(
    const std::filesystem::path& file) {
  sqlite3* handle = nullptr;
  const int opened =
      sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) {
    std::string problem = "cannot open " + file.string() + ": " +
                          (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened));
    sqlite3_close(handle);
    return problem;
  }
  sqlite3_busy_timeout(handle, kBusyWaitMs);
  std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(handle, file));
  // The rollback journal with full syncs: a transaction is in the file whole or not at all,
  // whenever the process is killed or the machine loses power.
  for (const char* pragma :
       {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
    SqlResult result = database->run(pragma);
    if (!result.ok()) return "cannot open " + file.string() + ": " + *result.problem;
  }
  return database;
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close(handle_);
}

SqlResult SqliteDatabase::run(std::string_view sql, const std::vector<SqlValue>& parameters) {
  SqlResult result;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK) {
    result.problem = problemOf(handle_, "cannot prepare a statement of the records");
    return result;
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string name = "$" + std::to_string(i + 1);
    const int index = sqlite3_bind_parameter_index(statement, name.c_str());
    if (index == 0) continue;
    const SqlValue& value = parameters[i];
    const int bound = value ? sqlite3_bind_text(statement, index, value->data(),
                                                static_cast<int>(value->size()), SQLITE_TRANSIENT)
                            : sqlite3_bind_null(statement, index);
    if (bound != SQLITE_OK) {
      result.problem = problemOf(handle_, "cannot bind a value of the records");
      sqlite3_finalize(statement);
      return result;
    }
  }
  int stepped = SQLITE_ROW;
  while ((stepped = sqlite3_step(statement)) == SQLITE_ROW) {
    SqlRow row;
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_FLOAT) {
        // SQLite's own text of a double keeps 15 digits; the records keep every bit.
        char number[32];
        const auto written =
            std::to_chars(number, number + sizeof number, sqlite3_column_double(statement, c));
        row.emplace_back(std::string(number, written.ptr));
        continue;
      }
      const auto* text = sqlite3_column_text(statement, c);
      if (text == nullptr) {
        row.emplace_back();
      } else {
        row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                     static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
      }
    }
    result.rows.push_back(std::move(row));
  }
  if (stepped != SQLITE_DONE) result.problem = problemOf(handle_, "the records' database failed");
  result.changed = sqlite3_changes(handle_);
  sqlite3_finalize(statement);
  return result;
}

std::optional<std::string> SqliteDatabase::beginWriting() {
  // IMMEDIATE takes the write lock now, so two writers queue instead of failing later.
  return run("BEGIN IMMEDIATE").problem;
}

}  // namespace tintra
