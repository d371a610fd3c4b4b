// The records' embedded database: one SQLite file, opened (and made on first use) by path.
#pragma once

#include <filesystem>
#include <memory>
#include <variant>

#include "records/sql_database.h"

struct sqlite3;

namespace tintra {

class SqliteDatabase final : public SqlDatabase {
 public:
  // Opens `file`, creating it when it is not there; or says why it cannot.
  static std::variant<std::unique_ptr<SqliteDatabase>, std::string> Open(
      const std::filesystem::path& file);
  ~SqliteDatabase() override;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  SqlResult run(std::string_view sql, const std::vector<SqlValue>& parameters = {}) override;
  std::optional<std::string> beginWriting() override;
  std::string describe() const override { return file_.string(); }

 private:
  SqliteDatabase(sqlite3* handle, std::filesystem::path file)
      : handle_(handle), file_(std::move(file)) {}

  sqlite3* handle_;
  std::filesystem::path file_;
};

}  // namespace tintra
