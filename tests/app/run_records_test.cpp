// Every run the runner ends is recorded in the working folder's records, whatever its outcome.
#include <gtest/gtest.h>

#include "files/text_lines.h"
#include "measurement/verification_run.h"
#include "pages/setup_ids.h"
#include "platform/text_file.h"
#include "records/record_book.h"
#include "records/record_tables.h"
#include "records/station_settings.h"
#include "simulated_window.h"

namespace tintra {
namespace {

class RunRecordsTest : public SimulatedWindow {
 protected:
  // The record of `runId` as the folder's file holds it.
  std::optional<RunRecord> stored(const std::string& runId) {
    auto opened = RecordBook::Open(dir / kRecordsFileName, "");
    if (!std::holds_alternative<std::unique_ptr<RecordBook>>(opened)) {
      ADD_FAILURE() << std::get<std::string>(opened);
      return std::nullopt;
    }
    auto found = FindRecord(std::get<std::unique_ptr<RecordBook>>(opened)->local(), runId);
    if (auto* problem = std::get_if<std::string>(&found)) {
      ADD_FAILURE() << *problem;
      return std::nullopt;
    }
    return std::get<std::optional<RunRecord>>(found);
  }
};

TEST_F(RunRecordsTest, AVerificationIsRecordedWithTheUnitItsSettingsAndEveryPatch) {
  connectCa310();
  window->recorder().unitSerial = "SN-0042";
  window->runner().clearOutcome();
  ASSERT_TRUE(window->verification().Start(VerificationRequest{}));
  const RunOutcome* outcome = awaitOutcome(3'600'000);
  ASSERT_NE(outcome, nullptr);
  ASSERT_TRUE(window->recorder().lastRecord());
  const std::optional<RunRecord> record = stored(window->recorder().lastRecord()->runId);
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, *window->recorder().lastRecord());
  EXPECT_EQ(record->procedure, "verification");
  EXPECT_EQ(record->result, "completed");
  EXPECT_EQ(record->failure, "none");
  EXPECT_EQ(record->unit.serial, "SN-0042");
  EXPECT_EQ(record->unit.calibrationId, window->MonitorId);
  EXPECT_EQ(record->unit.model, "ZNK24-OX3");
  EXPECT_EQ(record->meter.model, "CA-310");
  EXPECT_EQ(record->meter.serial, "");  // a CA-310 does not tell it
  EXPECT_EQ(record->meter.correction, "none");
  EXPECT_EQ(record->softwareVersion, "4.4.0.0");
  EXPECT_FALSE(record->station.empty());
  EXPECT_FALSE(record->operatorName.empty());
  EXPECT_LE(record->startedAt, record->endedAt);
  ASSERT_TRUE(record->deviceSeconds);
  EXPECT_GT(*record->deviceSeconds, 10.0);
  ASSERT_EQ(record->results.size(), 48u);  // 47 patches and the summary
  EXPECT_EQ(record->results.back().item, "summary");
  EXPECT_EQ(record->results.front().values.front().first, "deltaE00");
  EXPECT_EQ(record->settings.front(),
            (std::pair<std::string, std::string>{"colour space", "BT.709"}));
}

TEST_F(RunRecordsTest, AK10sSerialNumberIsRecordedWithItsModel) {
  choose("K-10", sim::kSimK10Port);
  clickConnect();
  ASSERT_TRUE(loop.runUntil([this] { return readings > 0; }, 10'000));
  window->runner().clearOutcome();
  ASSERT_TRUE(window->verification().Start(VerificationRequest{}));
  loop.runFor(5'000);
  window->verification().Stop();
  ASSERT_NE(awaitOutcome(10'000), nullptr);
  ASSERT_TRUE(window->recorder().lastRecord());
  const std::optional<RunRecord> record = stored(window->recorder().lastRecord()->runId);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->result, "stopped");
  EXPECT_EQ(record->meter.model, "K-10");
  EXPECT_EQ(record->meter.serial, "100234567");
}

TEST_F(RunRecordsTest, ARunRefusedAtItsStartIsRecordedAsFailedWithItsReason) {
  window->runner().clearOutcome();
  EXPECT_FALSE(window->verification().Start(VerificationRequest{}));
  const RunOutcome* outcome = awaitOutcome(1000);
  ASSERT_NE(outcome, nullptr);
  ASSERT_TRUE(window->recorder().lastRecord());
  const std::optional<RunRecord> record = stored(window->recorder().lastRecord()->runId);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->result, "failed");
  EXPECT_EQ(record->failure, std::string(FailureName(FailureKind::NotStarted)));
  EXPECT_EQ(record->reason, outcome->reason);
  EXPECT_EQ(record->startedAt, record->endedAt);
}

TEST_F(RunRecordsTest, NamesTheCorrectionMatrixBeforeTheSensorDeviation) {
  struct Case {
    const char* deviationX;
    const char* correction;
  };
  for (const Case& c : {Case{"0", "matrix CA-310_standard.ccmx"},
                        Case{"5",
                             "matrix CA-310_standard.ccmx, then sensor deviation x 5/10000, "
                             "y 0/10000, Lv 0 cd/m²"}}) {
    SCOPED_TRACE(c.deviationX);
    window->setupPage().controls().get<Edit>(setup::kDeviationX).setText(c.deviationX);
    window->UseReadingCorrection(ReadingCorrection{
        "CA-310_standard.ccmx", "CA-310", "", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}});
    window->runner().clearOutcome();
    EXPECT_FALSE(window->verification().Start(VerificationRequest{}));
    ASSERT_NE(awaitOutcome(1000), nullptr);
    ASSERT_TRUE(window->recorder().lastRecord());
    EXPECT_EQ(window->recorder().lastRecord()->meter.correction, c.correction);
  }
}

TEST_F(RunRecordsTest, TheSetupPagesServerIsKeptInStationIniNeverWithAPassword) {
  const auto config = dir / "Config.ini";
  const auto configText = [&config] { return ReadRegularFile(config, kMaxTextFileBytes).bytes; };
  const std::string configBefore = configText();
  Edit& box = window->setupPage().controls().get<Edit>(setup::kRecordsServer);
  EXPECT_EQ(box.text(), "");
  const std::string server = "host=db.line2 dbname=tintra user=line";
  box.setText(server);
  box.pressEnter();
  EXPECT_EQ(ReadStationSettings(dir).settings.server, server);
  EXPECT_NE(logText().find("SYS:Runs are recorded on the server " + server + "\n"),
            std::string::npos);
  box.setText("postgresql://line:secret@db/tintra");
  box.pressEnter();
  ASSERT_FALSE(prompts.messages.empty());
  EXPECT_EQ(prompts.messages.back().text,
            "The records server was not changed: the records server's password is not stored: "
            "put it in ~/.pgpass or PGPASSWORD");
  EXPECT_EQ(box.text(), server);
  EXPECT_EQ(ReadStationSettings(dir).settings.server, server);
  EXPECT_EQ(configText(), configBefore);
  EXPECT_EQ(logText().find("secret"), std::string::npos);
}

}  // namespace
}  // namespace tintra
