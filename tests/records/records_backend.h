// The two databases the records run on, for tests that must hold on both: a fresh SQLite file,
// or a fresh throwaway PostgreSQL cluster (absent, with the reason, when none can be started).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "records/postgres_database.h"
#include "records/sqlite_database.h"
#include "support/temp_directory.h"
#include "throwaway_postgres.h"

namespace tintra {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(Backend backend) {
  return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

class BackendDatabase {
 public:
  explicit BackendDatabase(Backend backend) {
    if (backend == Backend::Sqlite) {
      take(SqliteDatabase::Open(dir_.path() / "records.db"));
      return;
    }
    cluster_.emplace();
    if (cluster_->problem()) {
      problem_ = "no PostgreSQL server could be started: " + *cluster_->problem();
      skippable_ = true;
      return;
    }
    take(PostgresDatabase::Connect(cluster_->connection()));
  }

  // The database; nullptr when it could not be had, for problem().
  SqlDatabase* database() { return database_.get(); }
  const std::string& problem() const { return problem_; }
  // Whether the test may skip for want of it: only when no server could be started here.
  bool skippable() const { return skippable_; }

 private:
  template <typename Opened>
  void take(Opened opened) {
    if (auto* problem = std::get_if<std::string>(&opened)) {
      problem_ = *problem;
      return;
    }
    database_ = std::move(std::get<0>(opened));
  }

  TempDirectory dir_;
  std::optional<ThrowawayPostgres> cluster_;
  std::unique_ptr<SqlDatabase> database_;
  std::string problem_;
  bool skippable_ = false;
};

// The database of `backend` as the test's `database`; the test skipped, saying why, when no
// server could be started, and failed when the database is there but cannot be used.
#define TINTRA_DATABASE_OR_SKIP(database, backend)                                  \
  BackendDatabase database##Backend(backend);                                       \
  if (database##Backend.database() == nullptr) {                                    \
    if (database##Backend.skippable()) GTEST_SKIP() << database##Backend.problem(); \
    FAIL() << database##Backend.problem();                                          \
  }                                                                                 \
  SqlDatabase& database = *database##Backend.database()

}  // namespace tintra
