// A station's records: every run kept in the working folder's file first, and, when the station
// belongs to a line, sent on to the line's server; what the server missed waits in the file's
// outbox and is sent, once, when it answers again.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "records/postgres_database.h"
#include "records/run_record.h"
#include "records/sqlite_database.h"

namespace tintra {

inline constexpr const char* kRecordsFileName = "TintraRecords.db";

// What became of a record.
struct RecordKept {
  std::optional<std::string> problem;        // not kept at all (the file cannot be written)
  bool sent = false;                         // it reached the server
  std::optional<std::string> serverProblem;  // why it waits in the outbox
};

// What a push of the outbox did.
struct OutboxPush {
  int sent = 0;     // records the server took
  int already = 0;  // records the server had already (an earlier push was cut short)
  int waiting = 0;  // records still owed
  std::optional<std::string> problem;
};

class RecordBook {
 public:
  // Opens (creating and migrating it on first use) the file `localFile`; `server` is a
  // connection string, empty for a station on its own. The server is reached when first needed.
  static std::variant<std::unique_ptr<RecordBook>, std::string> Open(
      const std::filesystem::path& localFile, std::string server);

  // Keeps `record` in the file in one transaction (owed to the server when there is one), then
  // sends whatever the server is owed.
  RecordKept keep(const RunRecord& record);
  // Sends the outbox to the server: each record in a transaction of its own, skipped by the
  // server when it has that run already, and then taken off the outbox.
  OutboxPush push();

  SqlDatabase& local() { return *local_; }
  bool hasServer() const { return !server_.empty(); }
  // The server, connected and migrated; a problem when it cannot be reached.
  std::variant<SqlDatabase*, std::string> server();

 private:
  RecordBook(std::unique_ptr<SqliteDatabase> local, std::string server)
      : local_(std::move(local)), server_(std::move(server)) {}

  std::unique_ptr<SqliteDatabase> local_;
  std::string server_;
  std::unique_ptr<PostgresDatabase> connection_;  // while the server answers
};

}  // namespace tintra
