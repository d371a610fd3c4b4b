// The records of a whole line: a PostgreSQL server reached through libpq by a connection string,
// its credentials from libpq's own sources (password file, environment) when the string has none.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "records/sql_database.h"

struct pg_conn;

namespace tintra {

class PostgresDatabase final : public SqlDatabase {
 public:
  // Connects to the server `connection` names (a postgresql:// address or key=value words);
  // or says why it cannot, without the password.
  static std::variant<std::unique_ptr<PostgresDatabase>, std::string> Connect(
      const std::string& connection);
  ~PostgresDatabase() override;
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  SqlResult run(std::string_view sql, const std::vector<SqlValue>& parameters = {}) override;
  std::optional<std::string> beginWriting() override;
  std::string describe() const override { return shownConnection_; }

 private:
  PostgresDatabase(pg_conn* connection, std::string shown)
      : connection_(connection), shownConnection_(std::move(shown)) {}

  pg_conn* connection_;
  std::string shownConnection_;
};

}  // namespace tintra
