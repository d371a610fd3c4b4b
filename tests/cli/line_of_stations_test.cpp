// A line of stations: two stations running jobs at once on one records server, and a third
// that is offline and sends its records when it can. Every run reaches the server once.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "records/record_book.h"
#include "records/record_tables.h"
#include "records/station_settings.h"
#include "records/throwaway_postgres.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

constexpr const char* kRecipe = R"([[step]]
kind = "gamma"
steps = 16

[[step]]
kind = "verify"
space = "BT.709"
fail_mean = 100
fail_max = 100
fail_grey = 100
)";

// A server no station can reach: a socket folder that is not there.
constexpr const char* kUnreachable = "host=/nonexistent/tintra port=1 dbname=tintra";

// `tintra-cli ARGS` run in `folder` (a station's working folder), its output left there.
std::string stationCommand(const std::filesystem::path& folder, const std::string& args,
                           const std::string& output) {
  return "cd '" + folder.string() + "' && '" + TINTRA_CLI_PATH + "' " + args + " >" + output +
         ".out 2>" + output + ".err";
}

std::string job(const std::filesystem::path& folder, const std::string& serial,
                const std::string& server) {
  return stationCommand(
      folder,
      "job recipe.toml --serial " + serial + " --records '" + server + "' --simulate --panel warm",
      "job-" + serial);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<RecordBook> stationBook(const std::filesystem::path& folder) {
  auto opened = RecordBook::Open(folder / kRecordsFileName, "");
  if (auto* problem = std::get_if<std::string>(&opened)) {
    ADD_FAILURE() << *problem;
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<RecordBook>>(opened));
}

// How many of a station's records the server has not had.
std::string owed(const std::filesystem::path& folder) {
  auto book = stationBook(folder);
  if (!book) return "no records";
  SqlResult counted = book->local().run("SELECT count(*) FROM outbox");
  return counted.ok() ? counted.rows[0][0].value_or("null") : *counted.problem;
}

// The run ids a station's own file holds, checked to owe the server nothing.
std::set<std::string> localRuns(const std::filesystem::path& folder) {
  EXPECT_EQ(owed(folder), "0") << folder;
  auto book = stationBook(folder);
  if (!book) return {};
  auto listed = ListRecords(book->local(), {});
  std::set<std::string> ids;
  for (const RunRecord& r : std::get<std::vector<RunRecord>>(listed)) ids.insert(r.runId);
  return ids;
}

TEST(LineOfStations, EveryRunOfTwoStationsAtOnceAndOneOfflineReachesTheServerOnce) {
  ThrowawayPostgres cluster;
  if (cluster.problem())
    GTEST_SKIP() << "no PostgreSQL server could be started: " << *cluster.problem();
  TempDirectory first, second, offline;
  for (const auto& [station, name] :
       {std::pair{&first, "first"}, std::pair{&second, "second"}, std::pair{&offline, "offline"}}) {
    std::ofstream(station->path() / "recipe.toml") << kRecipe;
    std::ofstream(station->path() / kStationSettingsFileName) << "Station=" << name << "\r\n";
  }
  const std::string server = cluster.connection();

  // The two stations at once; the second calibrates another unit, then the first one's again.
  const std::string together = "(" + job(first.path(), "SN-1", server) + ") & (" +
                               job(second.path(), "SN-2", server) + " && " +
                               job(second.path(), "SN-1", server) + ") & wait";
  ASSERT_EQ(std::system(("sh -c \"" + together + "\"").c_str()), 0);
  for (const auto& [folder, serial] :
       {std::pair{first.path(), "SN-1"}, std::pair{second.path(), "SN-2"},
        std::pair{second.path(), "SN-1"}}) {
    const std::string name = std::string("job-") + serial;
    EXPECT_EQ(readFile(folder / (name + ".out")), "PASS\n") << readFile(folder / (name + ".err"));
  }

  // The offline station's runs wait, and are sent once the server is named and answers.
  ASSERT_EQ(std::system(job(offline.path(), "SN-1", kUnreachable).c_str()), 0);
  EXPECT_EQ(owed(offline.path()), "2");
  const std::string push =
      stationCommand(offline.path(), "records push --records '" + server + "'", "push");
  ASSERT_EQ(std::system(push.c_str()), 0) << readFile(offline.path() / "push.err");
  ASSERT_EQ(std::system(push.c_str()), 0) << readFile(offline.path() / "push.err");

  std::set<std::string> everyRun;
  std::size_t recorded = 0;
  for (const TempDirectory* station : {&first, &second, &offline}) {
    const std::set<std::string> runs = localRuns(station->path());
    EXPECT_EQ(runs.size(), station == &second ? 4u : 2u);
    recorded += runs.size();
    everyRun.insert(runs.begin(), runs.end());
  }
  EXPECT_EQ(everyRun.size(), recorded);  // no run id on two stations

  auto book = RecordBook::Open(first.path() / kRecordsFileName, server);
  auto reached = std::get<std::unique_ptr<RecordBook>>(book)->server();
  ASSERT_TRUE(std::holds_alternative<SqlDatabase*>(reached)) << std::get<std::string>(reached);
  auto onServer = ListRecords(*std::get<SqlDatabase*>(reached), {});
  std::vector<std::string> serverRuns;
  for (const RunRecord& r : std::get<std::vector<RunRecord>>(onServer))
    serverRuns.push_back(r.runId);
  EXPECT_EQ(std::set<std::string>(serverRuns.begin(), serverRuns.end()), everyRun);
  EXPECT_EQ(serverRuns.size(), everyRun.size());

  // A unit's runs, from whichever station asks: the first's, the second's and the offline one's.
  for (const TempDirectory* station : {&first, &second}) {
    const std::string list = stationCommand(
        station->path(), "records list --serial SN-1 --json --records '" + server + "'", "list");
    ASSERT_EQ(std::system(list.c_str()), 0) << readFile(station->path() / "list.err");
    const QJsonArray runs =
        QJsonDocument::fromJson(QByteArray::fromStdString(readFile(station->path() / "list.out")))
            .array();
    EXPECT_EQ(runs.size(), 6);
    std::multiset<std::string> stations;
    for (const auto& run : runs)
      stations.insert(run.toObject()["station"].toString().toStdString());
    EXPECT_EQ(stations, (std::multiset<std::string>{"first", "first", "second", "second", "offline",
                                                    "offline"}));
  }
}

}  // namespace
}  // namespace tintra
