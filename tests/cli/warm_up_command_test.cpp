#include "cli/warm_up_command.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "calibration/quick_lut/warm_up_watch.h"
#include "support/cli_run.h"

namespace tintra::cli {
namespace {

Outcome warmUp(const std::vector<std::string>& args) {
  return RunCommand(args, NotOnATerminal(RunWarmUpCommand));
}

double steadyMinutes(const std::vector<std::string>& args) {
  const Outcome run = warmUp(args);
  EXPECT_EQ(run.status, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_TRUE(json["steady"].toBool()) << run.out;
  return json["minutes"].toDouble();
}

// A settled panel holds still over the first window the watch can judge; one switched on cold
// takes longer, but settles within the time a check allows by default.
TEST(WarmUpCommand, AWarmPanelIsSteadyAtOnceAColdOneOnceItHasSettled) {
  const double window = static_cast<double>(kWarmUpWindow) / 60'000.0;
  const double warm = steadyMinutes({"--simulate", "--panel", "warm", "--json"});
  EXPECT_GE(warm, window);
  EXPECT_LT(warm, window + 1.0);
  const double cold = steadyMinutes({"--simulate", "--json"});
  EXPECT_GT(cold, warm + 1.0);
  EXPECT_LT(cold, static_cast<double>(kWarmUpLimit) / 60'000.0);
}

TEST(WarmUpCommand, APanelStillDriftingAtTheLimitFailsWithTheReason) {
  const Outcome run = warmUp({"--simulate", "--limit", "3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("tintra-cli warm-up: Warm-up check: the panel still drifts after 3 min\n"),
            std::string::npos)
      << run.err;
  const Outcome refused = warmUp({"--simulate", "--limit", "0"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--limit needs a whole number from 1 to 600, not '0'"),
            std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace tintra::cli
