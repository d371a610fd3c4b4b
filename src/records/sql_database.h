// The few things the records need of an SQL database, so that the embedded file and a line's
// server run the same statements: one statement at a time, text parameters, text results.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintra {

// A parameter or a result column: its text, or none for SQL's NULL.
using SqlValue = std::optional<std::string>;
using SqlRow = std::vector<SqlValue>;

struct SqlResult {
  std::vector<SqlRow> rows;
  int changed = 0;                     // rows an INSERT, UPDATE or DELETE touched
  std::optional<std::string> problem;  // why the statement failed
  bool ok() const { return !problem; }
};

class SqlDatabase {
 public:
  virtual ~SqlDatabase() = default;
  // Runs one statement whose parameters are written $1, $2 … in `sql`.
  virtual SqlResult run(std::string_view sql, const std::vector<SqlValue>& parameters = {}) = 0;
  // Begins a transaction that holds the database for writing until it ends, so that two writers
  // (two stations, two processes) never interleave their migrations or records.
  virtual std::optional<std::string> beginWriting() = 0;
  // Where the database is, for messages (a server's address never shows its password).
  virtual std::string describe() const = 0;
};

// Runs `work` inside one writing transaction: committed when it returns no problem, rolled back
// otherwise; the problem of the work, the begin or the commit.
template <typename Work>
std::optional<std::string> InWritingTransaction(SqlDatabase& database, Work&& work) {
  if (auto problem = database.beginWriting()) return problem;
  std::optional<std::string> problem = work();
  if (!problem) {
    SqlResult commit = database.run("COMMIT");
    if (commit.ok()) return std::nullopt;
    problem = commit.problem;
  }
  database.run("ROLLBACK");
  return problem;
}

}  // namespace tintra
