#include "cli/records_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <filesystem>

#include "records/record_book.h"
#include "support/cli_run.h"
#include "support/json_document.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

RunRecord record(const std::string& id, const std::string& serial, const std::string& started,
                 const std::string& result) {
  RunRecord r;
  r.runId = id;
  r.unit = {serial, "OX3-24", "1.07", "OX3-" + serial};
  r.station = "station-1";
  r.operatorName = "kim";
  r.meter = {"CA-310", "", "none"};
  r.softwareVersion = "0.1.0";
  r.startedAt = started;
  r.endedAt = started;
  r.procedure = "verification";
  r.result = result;
  r.failure = result == "failed" ? "meter silent" : "none";
  r.reason = result == "failed" ? "The meter stopped answering, \"CA-310\"" : "";
  r.settings = {{"colour space", "BT.709"}};
  r.results = {{"White 100%", {{"deltaE", 0.25}, {"x", 0.3127}}}};
  r.files = {{"/w/v.xlsx", std::string(64, 'b'), 42}};
  return r;
}

// The station's folder, made the working folder while the test runs.
class RecordsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    auto opened = RecordBook::Open(dir_.path() / kRecordsFileName, "");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<RecordBook>>(opened));
    auto& book = *std::get<std::unique_ptr<RecordBook>>(opened);
    for (const RunRecord& r : {record("aa11-0001", "SN1", "2026-12-16T10:00:00.000Z", "completed"),
                               record("bb22-0002", "SN2", "2026-12-17T10:00:00.000Z", "completed"),
                               record("aa33-0003", "SN1", "2026-12-18T10:00:00.000Z", "failed")}) {
      ASSERT_EQ(book.keep(r).problem, std::nullopt);
    }
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  static Outcome records(std::vector<std::string> args) {
    return RunCommand(args, [](std::span<const std::string_view> a, std::ostream& out,
                               std::ostream& err) { return cli::RunRecordsCommand(a, out, err); });
  }

  TempDirectory dir_;
  std::filesystem::path previous_;
};

TEST_F(RecordsCommandTest, AUnitsRunsAreListedOldestFirstAsTextCsvAndJson) {
  const Outcome text = records({"list", "--serial", "SN1"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out,
            "aa11-0001  2026-12-16T10:00:00.000Z  SN1  OX3-SN1  verification  completed\n"
            "aa33-0003  2026-12-18T10:00:00.000Z  SN1  OX3-SN1  verification  failed (meter "
            "silent): The meter stopped answering, \"CA-310\"\n");

  const Outcome csv = records({"list", "--since", "2026-12-18", "--csv"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n') + 1),
            "runId,serial,monitorModel,monitorVersion,calibrationId,station,operator,meterModel,"
            "meterSerial,meterCorrection,softwareVersion,startedAt,endedAt,procedure,result,"
            "failure,reason,deviceSeconds\r\n");
  EXPECT_NE(csv.out.find(",\"The meter stopped answering, \"\"CA-310\"\"\",\r\n"),
            std::string::npos)
      << csv.out;

  const Outcome json = records({"list", "--monitor", "OX3-SN2", "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  const QJsonArray runs = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
  ASSERT_EQ(runs.size(), 1);
  EXPECT_EQ(runs[0].toObject()["runId"].toString().toStdString(), "bb22-0002");
}

TEST_F(RecordsCommandTest, ARunIsShownWholeByTheBeginningOfItsId) {
  const Outcome shown = records({"show", "AA33"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("run: aa33-0003\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("settings:\n  colour space: BT.709\n"), std::string::npos);
  EXPECT_NE(shown.out.find("results:\n  White 100%: deltaE 0.25 x 0.3127\n"), std::string::npos);
  EXPECT_NE(shown.out.find("files:\n  " + std::string(64, 'b') + "  42  /w/v.xlsx\n"),
            std::string::npos);

  const QJsonObject json = ParsedJsonObject(records({"show", "aa11", "--json"}).out);
  EXPECT_EQ(json["serial"].toString().toStdString(), "SN1");
  EXPECT_EQ(json["results"].toArray()[0].toObject()["deltaE"].toDouble(), 0.25);
  EXPECT_EQ(json["files"].toArray()[0].toObject()["sha256"].toString().toStdString(),
            std::string(64, 'b'));
}

TEST_F(RecordsCommandTest, BadAsksAreRefusedWithTheirReason) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  for (const Case& c : std::vector<Case>{
           {{}, 2, "tintra-cli records: records needs list, show or push\n"},
           {{"drop"}, 2, "tintra-cli records: records: list, show or push, not 'drop'\n"},
           {{"list", "--since", "18.12.2026"},
            2,
            "tintra-cli records: --since: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ, not '18.12.2026'\n"},
           {{"list", "--records", "db.example"},
            2,
            "tintra-cli records: --records: not a PostgreSQL connection string "
            "(postgresql://… or key=value)\n"},
           {{"show"}, 2, "tintra-cli records: records show needs a run\n"},
           {{"show", "aa"}, 1, "tintra-cli records show: more than one run begins with 'aa'\n"},
           {{"show", "cc"}, 1, "tintra-cli records show: no run 'cc'\n"},
           {{"push"},
            1,
            "tintra-cli records push: no records server (--records or Station.ini's Server=)\n"},
       }) {
    const Outcome outcome = records(c.args);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_EQ(outcome.err, c.err);
  }
}

}  // namespace
}  // namespace tintra
