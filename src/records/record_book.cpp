/*
 * Keeps run records in a local SQLite file and forwards them to an optional PostgreSQL server
 * through an outbox table. Open migrates the file at once, while server() connects and migrates
 * lazily and caches the connection. push drops that connection after any failure, so the next call
 * reconnects. keep inserts locally, putting the run in the outbox only when a server string is
 * set, and then calls push. push sends outbox entries oldest first, each in its own server
 * transaction, and removes an entry only after the server holds the run.
 */
#include "records/record_book.h"

#include "records/record_schema.h"
#include "records/record_tables.h"

namespace tintra {

std::variant<std::unique_ptr<RecordBook>, std::string> RecordBook::Open(
    const std::filesystem::path& localFile, std::string server) {
  auto opened = SqliteDatabase::Open(localFile);
  if (auto* problem = std::get_if<std::string>(&opened)) return *problem;
  auto local = std::move(std::get<std::unique_ptr<SqliteDatabase>>(opened));
  if (auto problem = MigrateRecords(*local))
    return "the records in " + localFile.string() + ": " + *problem;
  return std::unique_ptr<RecordBook>(new RecordBook(std::move(local), std::move(server)));
}

std::variant<SqlDatabase*, std::string> RecordBook::server() {
  // An empty server string is not a problem: the null pointer says there is no server.
  if (server_.empty()) return static_cast<SqlDatabase*>(nullptr);
  if (connection_) return connection_.get();
  auto connected = PostgresDatabase::Connect(server_);
  if (auto* problem = std::get_if<std::string>(&connected)) return *problem;
  auto connection = std::move(std::get<std::unique_ptr<PostgresDatabase>>(connected));
  if (auto problem = MigrateRecords(*connection)) return *problem;
  // The connection is cached only after migration succeeded, so a server that fails to migrate is
  // connected and tried again on the next call.
  connection_ = std::move(connection);
  return connection_.get();
}

RecordKept RecordBook::keep(const RunRecord& record) {
  RecordKept kept;
  kept.problem = InWritingTransaction(*local_, [&]() -> std::optional<std::string> {
    auto inserted = InsertRecord(*local_, record, hasServer());
    if (auto* problem = std::get_if<std::string>(&inserted)) return *problem;
    return std::nullopt;
  });
  if (kept.problem || !hasServer()) return kept;
  const OutboxPush pushed = push();
  kept.serverProblem = pushed.problem;
  // sent also needs the whole outbox empty, so earlier records still waiting make it false.
  kept.sent = !pushed.problem && pushed.waiting == 0;
  return kept;
}

OutboxPush RecordBook::push() {
  OutboxPush push;
  auto owed = OutboxRunIds(*local_);
  if (auto* problem = std::get_if<std::string>(&owed)) {
    push.problem = *problem;
    return push;
  }
  const auto& ids = std::get<std::vector<std::string>>(owed);
  push.waiting = static_cast<int>(ids.size());
  if (ids.empty() || !hasServer()) return push;
  auto reached = server();
  if (auto* problem = std::get_if<std::string>(&reached)) {
    push.problem = *problem;
    return push;
  }
  SqlDatabase& remote = *std::get<SqlDatabase*>(reached);
  for (const std::string& id : ids) {
    auto found = FindRecord(*local_, id);
    if (auto* problem = std::get_if<std::string>(&found)) {
      push.problem = *problem;
      return push;
    }
    const auto& record = std::get<std::optional<RunRecord>>(found);
    bool fresh = false;
    auto problem = InWritingTransaction(remote, [&]() -> std::optional<std::string> {
      auto inserted = InsertRecord(remote, *record, false);
      if (auto* why = std::get_if<std::string>(&inserted)) return *why;
      fresh = std::get<bool>(inserted);
      return std::nullopt;
    });
    // The server took it (or had it): only now does the outbox let it go, so a push cut short
    // at any point sends it again, and the server's run id keeps it once.
    if (!problem) problem = ClearOutbox(*local_, id);
    if (problem) {
      // A connection that failed is dropped; the next push reaches the server afresh.
      connection_.reset();
      push.problem = *problem;
      return push;
    }
    // The conditional is an lvalue, so only one counter is bumped. With three owed and the first
    // taken but the second failing, the result is sent 1, waiting 2, plus the problem.
    ++(fresh ? push.sent : push.already);
    --push.waiting;
  }
  return push;
}

}  // namespace tintra
