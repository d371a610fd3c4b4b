// A station killed at any moment while it writes its records: what the file holds afterwards is
// whole records only, and the file still opens and takes more.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "records/record_book.h"
#include "run_record_samples.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

constexpr int kPatches = 200;  // a record big enough that a kill often falls inside one

[[noreturn]] void keepWritingRecords(const std::filesystem::path& file) {
  auto opened = RecordBook::Open(file, "");
  if (!std::holds_alternative<std::unique_ptr<RecordBook>>(opened)) ::_exit(3);
  auto& book = *std::get<std::unique_ptr<RecordBook>>(opened);
  for (int n = 0;; ++n) {
    const std::string id = std::to_string(::getpid()) + "-" + std::to_string(n);
    if (book.keep(SampleRecord(id, "SN", "2026-12-18T00:00:00Z", kPatches)).problem) ::_exit(4);
  }
}

std::string single(SqlDatabase& database, const std::string& sql) {
  SqlResult result = database.run(sql);
  return result.ok() && !result.rows.empty() ? result.rows[0][0].value_or("null")
                                             : result.problem.value_or("no row");
}

TEST(RecordsKillTest, AKillAtAnyMomentLeavesOnlyWholeRecords) {
  TempDirectory dir;
  const auto file = dir.path() / kRecordsFileName;
  int before = 0;
  // Kills after different times, so that they fall at different points of a record.
  for (const int afterMs : {5, 40, 75, 110, 145, 180, 215}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) keepWritingRecords(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << WEXITSTATUS(status);

    auto opened = RecordBook::Open(file, "");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<RecordBook>>(opened))
        << std::get<std::string>(opened);
    SqlDatabase& records = std::get<std::unique_ptr<RecordBook>>(opened)->local();
    EXPECT_EQ(single(records, "PRAGMA integrity_check"), "ok");
    const int runs = std::stoi(single(records, "SELECT count(*) FROM runs"));
    EXPECT_GE(runs, before);
    before = runs;
    // Every run that is there has all of its rows; no row is there without its run.
    EXPECT_EQ(single(records, "SELECT count(*) FROM run_results"),
              std::to_string(runs * kPatches * 4));
    EXPECT_EQ(single(records, "SELECT count(*) FROM run_settings"), std::to_string(runs * 2));
    EXPECT_EQ(single(records, "SELECT count(*) FROM run_files"), std::to_string(runs));
  }
  EXPECT_GT(before, 0);
}

}  // namespace
}  // namespace tintra
