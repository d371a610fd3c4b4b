#include "records/record_book.h"

#include <gtest/gtest.h>

#include "records/record_tables.h"
#include "run_record_samples.h"
#include "support/temp_directory.h"
#include "throwaway_postgres.h"

namespace tintra {
namespace {

std::unique_ptr<RecordBook> openBook(const std::filesystem::path& file, std::string server) {
  auto opened = RecordBook::Open(file, std::move(server));
  if (auto* problem = std::get_if<std::string>(&opened)) {
    ADD_FAILURE() << *problem;
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<RecordBook>>(opened));
}

std::string count(SqlDatabase& database, const std::string& table) {
  SqlResult result = database.run("SELECT count(*) FROM " + table);
  return result.ok() ? result.rows[0][0].value_or("null") : *result.problem;
}

#define TINTRA_CLUSTER_OR_SKIP(cluster) \
  ThrowawayPostgres cluster;            \
  if (cluster.problem())                \
  GTEST_SKIP() << "no PostgreSQL server could be started: " << *cluster.problem()

TEST(RecordBookTest, AStationOnItsOwnKeepsItsRecordsInTheFileItMakesOnFirstUse) {
  TempDirectory dir;
  const auto file = dir.path() / kRecordsFileName;
  auto book = openBook(file, "");
  ASSERT_TRUE(book);
  EXPECT_TRUE(std::filesystem::exists(file));
  const RecordKept kept = book->keep(SampleRecord("r1", "SN1", "2026-12-18T00:00:00Z"));
  EXPECT_EQ(kept.problem, std::nullopt);
  EXPECT_FALSE(kept.sent);
  EXPECT_EQ(count(book->local(), "runs"), "1");
  EXPECT_EQ(count(book->local(), "outbox"), "0");
}

TEST(RecordBookTest, AnUnreachableServerLeavesTheRecordInTheOutboxAndItsPasswordUnsaid) {
  TempDirectory dir;
  auto book =
      openBook(dir.path() / kRecordsFileName,
               "host=" + (dir.path() / "no-server").string() + " user=line password=s3cret");
  ASSERT_TRUE(book);
  const RecordKept kept = book->keep(SampleRecord("r1", "SN1", "2026-12-18T00:00:00Z"));
  EXPECT_EQ(kept.problem, std::nullopt);
  EXPECT_FALSE(kept.sent);
  ASSERT_TRUE(kept.serverProblem.has_value());
  EXPECT_EQ(kept.serverProblem->rfind("cannot reach the records server host=", 0), 0u)
      << *kept.serverProblem;
  EXPECT_NE(kept.serverProblem->find("password=***"), std::string::npos);
  EXPECT_EQ(kept.serverProblem->find("s3cret"), std::string::npos);
  EXPECT_EQ(count(book->local(), "outbox"), "1");
}

TEST(RecordBookTest, TheOutboxReachesTheServerOnceWhenItAnswersAgain) {
  TINTRA_CLUSTER_OR_SKIP(cluster);
  TempDirectory dir;
  auto book = openBook(dir.path() / kRecordsFileName, cluster.connection());
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->keep(SampleRecord("online", "SN1", "2026-12-18T00:00:00Z")).sent);

  cluster.stop();
  for (const char* id : {"offline-1", "offline-2"}) {
    const RecordKept kept = book->keep(SampleRecord(id, "SN1", "2026-12-18T01:00:00Z"));
    EXPECT_EQ(kept.problem, std::nullopt);
    EXPECT_FALSE(kept.sent);
    EXPECT_TRUE(kept.serverProblem.has_value());
  }
  EXPECT_EQ(book->push().waiting, 2);

  ASSERT_TRUE(cluster.start()) << *cluster.problem();
  const OutboxPush pushed = book->push();
  EXPECT_EQ(pushed.problem, std::nullopt);
  EXPECT_EQ(pushed.sent, 2);
  EXPECT_EQ(pushed.waiting, 0);
  const OutboxPush again = book->push();
  EXPECT_EQ(again.sent + again.already + again.waiting, 0);

  auto server = book->server();
  ASSERT_TRUE(std::holds_alternative<SqlDatabase*>(server));
  SqlDatabase& remote = *std::get<SqlDatabase*>(server);
  EXPECT_EQ(count(remote, "runs"), "3");
  EXPECT_EQ(count(remote, "run_results"), "36");
  EXPECT_EQ(count(book->local(), "runs"), "3");
  EXPECT_EQ(count(book->local(), "outbox"), "0");
}

TEST(RecordBookTest, ARecordTheServerHasAlreadyIsNotSentTwice) {
  TINTRA_CLUSTER_OR_SKIP(cluster);
  TempDirectory dir;
  // A push cut short after the server's commit: the record there, still in the outbox.
  auto offline = openBook(dir.path() / kRecordsFileName, "host=" + dir.path().string() + "/none");
  ASSERT_TRUE(offline);
  const RunRecord record = SampleRecord("cut-short", "SN1", "2026-12-18T00:00:00Z");
  offline->keep(record);
  offline.reset();
  auto book = openBook(dir.path() / kRecordsFileName, cluster.connection());
  ASSERT_TRUE(book);
  auto server = book->server();
  ASSERT_TRUE(std::holds_alternative<SqlDatabase*>(server));
  SqlDatabase& remote = *std::get<SqlDatabase*>(server);
  ASSERT_EQ(InWritingTransaction(remote,
                                 [&]() -> std::optional<std::string> {
                                   InsertRecord(remote, record, false);
                                   return std::nullopt;
                                 }),
            std::nullopt);
  const OutboxPush pushed = book->push();
  EXPECT_EQ(pushed.problem, std::nullopt);
  EXPECT_EQ(pushed.sent, 0);
  EXPECT_EQ(pushed.already, 1);
  EXPECT_EQ(count(remote, "runs"), "1");
  EXPECT_EQ(count(remote, "run_settings"), "2");
  EXPECT_EQ(count(book->local(), "outbox"), "0");
}

TEST(RecordBookTest, TwoStationsOnOneServerFindAUnitsRunsFromEither) {
  TINTRA_CLUSTER_OR_SKIP(cluster);
  TempDirectory first;
  TempDirectory second;
  auto one = openBook(first.path() / kRecordsFileName, cluster.connection());
  auto two = openBook(second.path() / kRecordsFileName, cluster.connection());
  ASSERT_TRUE(one && two);
  EXPECT_TRUE(one->keep(SampleRecord("one-1", "SN-77", "2026-12-18T01:00:00Z")).sent);
  EXPECT_TRUE(two->keep(SampleRecord("two-1", "SN-77", "2026-12-18T02:00:00Z")).sent);
  EXPECT_TRUE(two->keep(SampleRecord("two-2", "SN-78", "2026-12-18T03:00:00Z")).sent);
  for (RecordBook* book : {one.get(), two.get()}) {
    auto server = book->server();
    ASSERT_TRUE(std::holds_alternative<SqlDatabase*>(server));
    auto listed = ListRecords(*std::get<SqlDatabase*>(server), {"SN-77", "", ""});
    ASSERT_TRUE(std::holds_alternative<std::vector<RunRecord>>(listed));
    const auto& runs = std::get<std::vector<RunRecord>>(listed);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].runId, "one-1");
    EXPECT_EQ(runs[1].runId, "two-1");
  }
}

}  // namespace
}  // namespace tintra
