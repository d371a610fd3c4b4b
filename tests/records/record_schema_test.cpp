#include "records/record_schema.h"

#include <gtest/gtest.h>

#include "records/record_tables.h"
#include "records_backend.h"
#include "run_record_samples.h"

namespace tintra {
namespace {

class RecordSchemaTest : public ::testing::TestWithParam<Backend> {};

std::string versionIn(SqlDatabase& database) {
  SqlResult result = database.run("SELECT version FROM tintra_schema");
  return result.ok() && result.rows.size() == 1 ? result.rows[0][0].value_or("null") : "unreadable";
}

TEST_P(RecordSchemaTest, AnEmptyDatabaseGetsEveryStepOnceAndAgainNothing) {
  TINTRA_DATABASE_OR_SKIP(database, GetParam());
  ASSERT_EQ(MigrateRecords(database), std::nullopt);
  EXPECT_EQ(versionIn(database), std::to_string(kRecordSchemaVersion));
  ASSERT_EQ(MigrateRecords(database), std::nullopt);
  EXPECT_EQ(versionIn(database), std::to_string(kRecordSchemaVersion));
  EXPECT_EQ(database.run("SELECT count(*) FROM tintra_schema").rows[0][0], "1");
  const RunRecord record = SampleRecord("run-1", "SN1", "2026-12-18T01:00:00Z");
  ASSERT_EQ(InWritingTransaction(database,
                                 [&]() -> std::optional<std::string> {
                                   auto inserted = InsertRecord(database, record, false);
                                   if (auto* problem = std::get_if<std::string>(&inserted))
                                     return *problem;
                                   return std::nullopt;
                                 }),
            std::nullopt);
  auto found = FindRecord(database, "run-1");
  ASSERT_TRUE(std::holds_alternative<std::optional<RunRecord>>(found));
  EXPECT_EQ(std::get<std::optional<RunRecord>>(found), record);
}

TEST_P(RecordSchemaTest, RecordsOfThePreviousVersionSurviveTheMigration) {
  TINTRA_DATABASE_OR_SKIP(database, GetParam());
  ASSERT_EQ(MigrateRecords(database, kRecordSchemaVersion - 1), std::nullopt);
  EXPECT_EQ(versionIn(database), std::to_string(kRecordSchemaVersion - 1));
  // A run as the previous version wrote it: no device time.
  ASSERT_TRUE(database
                  .run("INSERT INTO runs VALUES ('old-run', 'SN7', 'OX3-24', '1.05', 'OX3-0007', "
                       "'station', 'kim', 'CA-310', '', 'none', '0.0.9', "
                       "'2025-01-02T03:04:05Z', '2025-01-02T03:14:05Z', 'calibration', "
                       "'completed', 'none', '')")
                  .ok());
  ASSERT_EQ(MigrateRecords(database), std::nullopt);
  EXPECT_EQ(versionIn(database), std::to_string(kRecordSchemaVersion));
  auto listed = ListRecords(database, {"SN7", "", ""});
  ASSERT_TRUE(std::holds_alternative<std::vector<RunRecord>>(listed));
  const auto& runs = std::get<std::vector<RunRecord>>(listed);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].runId, "old-run");
  EXPECT_EQ(runs[0].procedure, "calibration");
  EXPECT_EQ(runs[0].deviceSeconds, std::nullopt);
}

TEST_P(RecordSchemaTest, ASchemaNewerThanTheProgramIsRefusedUntouched) {
  TINTRA_DATABASE_OR_SKIP(database, GetParam());
  ASSERT_EQ(MigrateRecords(database), std::nullopt);
  const std::string newer = std::to_string(kRecordSchemaVersion + 1);
  ASSERT_TRUE(database.run("UPDATE tintra_schema SET version = $1", {newer}).ok());
  const auto problem = MigrateRecords(database);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("holds records of schema version " + newer +
                          ", newer than this "
                          "program's " +
                          std::to_string(kRecordSchemaVersion)),
            std::string::npos)
      << *problem;
  EXPECT_EQ(versionIn(database), newer);
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordSchemaTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& testInfo) { return BackendName(testInfo.param); });

}  // namespace
}  // namespace tintra
