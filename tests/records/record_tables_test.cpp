#include "records/record_tables.h"

#include <gtest/gtest.h>

#include "records/record_schema.h"
#include "records_backend.h"
#include "run_record_samples.h"

namespace tintra {
namespace {

std::variant<bool, std::string> insert(SqlDatabase& database, const RunRecord& record) {
  std::variant<bool, std::string> inserted = false;
  if (auto problem = InWritingTransaction(database, [&]() -> std::optional<std::string> {
        inserted = InsertRecord(database, record, false);
        if (auto* why = std::get_if<std::string>(&inserted)) return *why;
        return std::nullopt;
      }))
    return *problem;
  return inserted;
}

std::vector<std::string> idsOf(const std::variant<std::vector<RunRecord>, std::string>& listed) {
  if (auto* problem = std::get_if<std::string>(&listed)) return {"problem: " + *problem};
  std::vector<std::string> ids;
  for (const RunRecord& r : std::get<std::vector<RunRecord>>(listed)) ids.push_back(r.runId);
  return ids;
}

class RecordTablesTest : public ::testing::TestWithParam<Backend> {};

TEST_P(RecordTablesTest, ARecordReadsBackWholeAndIsKeptOnceWhenSentAgain) {
  TINTRA_DATABASE_OR_SKIP(database, GetParam());
  ASSERT_EQ(MigrateRecords(database), std::nullopt);
  RunRecord record =
      SampleRecord("3f1c0a52-aaaa-4bbb-8ccc-000000000001", "SN-0042", "2026-12-18T01:02:03Z", 47);
  record.results[5].values.emplace_back("greyBalance", 1.0 / 3.0);
  record.results[6].item = record.results[5].item;  // two rows of one name stay two rows
  EXPECT_EQ(insert(database, record), (std::variant<bool, std::string>(true)));
  RunRecord resent = record;
  resent.reason = "changed on the way";
  EXPECT_EQ(insert(database, resent), (std::variant<bool, std::string>(false)));
  auto found = FindRecord(database, record.runId);
  ASSERT_TRUE(std::holds_alternative<std::optional<RunRecord>>(found));
  EXPECT_EQ(std::get<std::optional<RunRecord>>(found), record);
  EXPECT_EQ(database.run("SELECT count(*) FROM run_results").rows[0][0], "189");
}

TEST_P(RecordTablesTest, ListingsTakeTheRunsTheirFilterNamesOldestFirst) {
  TINTRA_DATABASE_OR_SKIP(database, GetParam());
  ASSERT_EQ(MigrateRecords(database), std::nullopt);
  RunRecord other = SampleRecord("c", "SN-2", "2026-12-17T09:00:00Z");
  other.unit.calibrationId = "OX3-0002";
  for (const RunRecord& r : {SampleRecord("b", "SN-1", "2026-12-18T08:00:00Z"),
                             SampleRecord("a", "SN-1", "2026-12-16T08:00:00Z"), other}) {
    ASSERT_EQ(insert(database, r), (std::variant<bool, std::string>(true)));
  }
  struct Case {
    RecordFilter filter;
    std::vector<std::string> ids;
  };
  for (const Case& c :
       {Case{{"", "", ""}, {"a", "c", "b"}}, Case{{"SN-1", "", ""}, {"a", "b"}},
        Case{{"", "OX3-0002", ""}, {"c"}}, Case{{"", "", "2026-12-17"}, {"c", "b"}},
        Case{{"SN-1", "", "2026-12-17T00:00:00Z"}, {"b"}}, Case{{"SN-9", "", ""}, {}}}) {
    EXPECT_EQ(idsOf(ListRecords(database, c.filter)), c.ids)
        << c.filter.serial << "|" << c.filter.monitorId << "|" << c.filter.since;
  }
}

TEST_P(RecordTablesTest, ARunIsFoundByItsIdOrAnUnambiguousBeginning) {
  TINTRA_DATABASE_OR_SKIP(database, GetParam());
  ASSERT_EQ(MigrateRecords(database), std::nullopt);
  for (const char* id : {"ab12", "ab34", "ab3", "c_d"}) {
    ASSERT_EQ(insert(database, SampleRecord(id, "SN", "2026-12-18T00:00:00Z")),
              (std::variant<bool, std::string>(true)));
  }
  const auto idFound = [&](const std::string& wanted) -> std::string {
    auto found = FindRecord(database, wanted);
    if (auto* problem = std::get_if<std::string>(&found)) return *problem;
    const auto& record = std::get<std::optional<RunRecord>>(found);
    return record ? record->runId : "none";
  };
  EXPECT_EQ(idFound("ab1"), "ab12");
  EXPECT_EQ(idFound("ab3"), "ab3");  // whole, though another begins with it
  EXPECT_EQ(idFound("ab"), "more than one run begins with 'ab'");
  EXPECT_EQ(idFound("c_"), "c_d");
  EXPECT_EQ(idFound("a%"), "none");  // the pattern's characters are read as themselves
  EXPECT_EQ(idFound("zz"), "none");
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordTablesTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& testInfo) { return BackendName(testInfo.param); });

}  // namespace
}  // namespace tintra
