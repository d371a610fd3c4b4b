#include "cli/calibrate_command.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cube_consumers.h"
#include "support/temp_directory.h"

namespace tintra::cli {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

Outcome calibrate(std::vector<std::string> args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = RunCalibrateCommand(views, out, err, false);
  return {status, out.str(), err.str()};
}

TEST(CalibrateCommand, JsonHoldsTheAcceptedGainsPerRowAndSpaceAndTheGamma) {
  const Outcome run = calibrate({"--simulate", "--white", "6500K,D-Cinema", "--spaces", "BT.709",
                                 "--gamma-steps", "16", "--target-gamma", "2.35", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_TRUE(json["completed"].toBool());
  const QJsonArray white = json["white"].toArray();
  ASSERT_EQ(white.size(), 4);
  const char* expected[][2] = {
      {"Native", "6500K"}, {"Native", "D-Cinema"}, {"BT.709", "6500K"}, {"BT.709", "D-Cinema"}};
  for (int i = 0; i < 4; ++i) {
    const QJsonObject row = white[i].toObject();
    EXPECT_EQ(row["colorSpace"].toString().toStdString(), expected[i][0]);
    EXPECT_EQ(row["row"].toString().toStdString(), expected[i][1]);
    EXPECT_EQ(row["gains"].toArray().size(), 3);
    EXPECT_LE(row["temperatureMiss"].toInt(), 50);
    EXPECT_GT(row["iterations"].toInt(), 0);
  }
  EXPECT_GT(json["gamma"].toDouble(), 2.0);
  EXPECT_LT(json["gamma"].toDouble(), 2.5);
  // Progress lines on stderr name the procedure and the step.
  EXPECT_NE(run.err.find("calibrate: white "), std::string::npos);
  EXPECT_NE(run.err.find("calibrate: gamma "), std::string::npos);
}

TEST(CalibrateCommand, TextNamesEachSpaceAndRow) {
  const Outcome run = calibrate({"--simulate", "--white", "9300k", "--spaces", "EBU", "--luminance",
                                 "120", "--panel", "warm"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Native\n  9300K ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nEBU\n  9300K "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Gamma:"), std::string::npos);
}

TEST(CalibrateCommand, LutWritesTheTablesIntoTheOutputFolder) {
  TempDirectory dir;
  const Outcome run = calibrate(
      {"--simulate", "--lut", "--spaces", "SMPTE-C", "--out", dir.path().string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  EXPECT_TRUE(json["completed"].toBool());
  const QJsonArray tables = json["tables"].toArray();
  ASSERT_EQ(tables.size(), 1);
  EXPECT_EQ(tables[0].toObject()["colorSpace"].toString().toStdString(), "SMPTE-C");
  const std::string file = tables[0].toObject()["file"].toString().toStdString();
  EXPECT_EQ(file, (dir.path() / "SMPTE.cube").string());
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Start.txt"));
  // Nodes done of each table on stderr.
  EXPECT_NE(run.err.find("calibrate: lut SMPTE-C 1/4913\n"), std::string::npos);
  EXPECT_NE(run.err.find("calibrate: lut SMPTE-C 4913/4913\n"), std::string::npos);

  // ffmpeg and OpenColorIO read the table and map its nodes to its entries.
  std::ifstream table(file, std::ios::binary);
  std::vector<CubeRgb> entries;
  std::string line;
  for (int skip = 0; skip < 2; ++skip) std::getline(table, line);
  for (CubeRgb e; table >> e[0] >> e[1] >> e[2];) entries.push_back(e);
  ASSERT_EQ(entries.size(), 4913u);
  const int nodes[][3] = {{16, 0, 0}, {0, 16, 0}, {0, 0, 16}, {8, 8, 8}, {16, 16, 16}, {3, 9, 14}};
  std::vector<CubeRgb> inputs, expected;
  for (const auto& n : nodes) {
    inputs.push_back({n[0] / 16.0, n[1] / 16.0, n[2] / 16.0});
    expected.push_back(entries[static_cast<std::size_t>((n[2] * 17 + n[1]) * 17 + n[0])]);
  }
  const CubeConsumer consumer(dir.path(), "SMPTE.cube");
  const auto viaFfmpeg = consumer.ffmpeg(inputs);
  ASSERT_TRUE(viaFfmpeg) << consumer.errors();
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto viaOcio = consumer.openColorIo(inputs[i]);
    ASSERT_TRUE(viaOcio) << consumer.errors();
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_NEAR((*viaFfmpeg)[i][c], expected[i][c], 2e-6) << i;
      EXPECT_NEAR((*viaOcio)[c], expected[i][c], 1e-5) << i;
    }
  }
}

TEST(CalibrateCommand, FailuresAndFaultsEndWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--simulate", "--white", "none"}, "Not checked any calibration taget."},
      {{"--simulate", "--white", "6500K", "--fault", "monitor:silence@60"},
       "the monitor stopped answering"},
      {{"--simulate", "--white", "6500K", "--fault", "meter:silence@60"},
       "the meter stopped answering"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = calibrate(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(CalibrateCommand, BadArgumentsEndWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--simulate", "--white", "6000K"},
      {"--simulate", "--gamma-steps", "20"},
      {"--simulate", "--target-gamma", "2.4"},
      {"--simulate", "--luminance", "200"},
      {"--simulate", "--spaces", "sRGB"},
      {"--simulate", "--panel", "shiny"},
      {"--meter-model", "CA-310", "--panel", "warm", "--monitor", "/dev/null", "--meter", "x"},
      {"--simulate", "--white"},
      {"--simulate", "--colour"},
      {"--simulate", "--lut", "--white", "6500K"},
      {"--simulate", "--out", "/tmp"},
      {"--simulate", "--lut", "--out", "/nonexistent/tintra"},
  };
  for (const auto& args : cases) {
    const Outcome run = calibrate(args);
    EXPECT_EQ(run.status, 2) << args[1];
    EXPECT_EQ(run.err.rfind("tintra-cli calibrate: ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace tintra::cli
