#include "cli/uniformity_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/cli_run.h"
#include "support/json_document.h"
#include "support/temp_directory.h"
#include "support/workbook_dump.h"

namespace tintra::cli {
namespace {

Outcome uniformity(const std::vector<std::string>& args, const std::string& answers = "") {
  std::istringstream in(answers);
  return RunCommand(args, [&in](auto views, std::ostream& out, std::ostream& err) {
    return RunUniformityCommand(views, in, out, err, false);
  });
}

TEST(UniformityCommand, AUniformPanelPassesWithoutAnyQuestion) {
  const Outcome run = uniformity({"--simulate", "--panel", "uniform", "--panel", "warm", "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  const QJsonObject json = ParsedJsonObject(run.out);
  EXPECT_TRUE(json["completed"].toBool());
  EXPECT_TRUE(json["pass"].toBool());
  EXPECT_EQ(json["measuredPositions"].toInt(), 9);
  const QJsonArray positions = json["positions"].toArray();
  ASSERT_EQ(positions.size(), 18);
  EXPECT_EQ(positions[0].toObject()["name"].toString(), "Centor");
  EXPECT_EQ(positions[9].toObject()["level"].toInt(), 50);
  for (const auto& p : positions)
    EXPECT_LT(std::abs(p.toObject()["luminanceDeviation"].toDouble()), 1.0);
  EXPECT_EQ(run.err.find("[Enter: OK"), std::string::npos)
      << "the simulated probe follows the marker";
}

TEST(UniformityCommand, TightTolerancesFailTheFalloffAndTheMapShowsWhere) {
  TempDirectory dir;
  const auto map = (dir.path() / "map.png").string();
  const Outcome run = uniformity({"--simulate", "--panel", "warm", "--levels", "100",
                                  "--max-luminance-deviation", "1", "--map", map});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("Verdict: fail"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Left Top"), std::string::npos);
  EXPECT_NE(run.out.find("FAIL"), std::string::npos);
  EXPECT_NE(run.out.find("finer grid than these 3 x 3 positions"), std::string::npos);
  const QImage image(QString::fromStdString(map));
  ASSERT_FALSE(image.isNull());
  // Inside each cell, clear of its text: the corners are past the limit (red), the centre is the
  // grey reference.
  const int w = image.width() / 3, h = (image.height() - 26) / 3;
  const QColor corner = image.pixelColor(10, 26 + 6);
  const QColor centre = image.pixelColor(w + 10, 26 + h + 6);
  EXPECT_GT(corner.red(), 2 * corner.green()) << corner.name().toStdString();
  EXPECT_EQ(centre, QColor(235, 235, 235)) << centre.name().toStdString();
}

TEST(UniformityCommand, ReportsCarryTheUniformityBlock) {
  const TempDirectory scratch;
  const auto text = scratch.path() / "uniformity.txt";
  const Outcome textRun = uniformity({"--simulate", "--panel", "uniform", "--panel", "warm",
                                      "--levels", "100", "--report", text.string()});
  ASSERT_EQ(textRun.status, 0) << textRun.err;
  const std::string bytes = ReadRegularFile(text, 1 << 20).bytes;
  EXPECT_NE(bytes.find("\r\nUniformity\r\nLevels\t100%\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\nLeft Top 100%\tLv:"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\nVerdict\tpass (0 of 9 results outside, 9 of 9 positions measured)"),
            std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("finer grid"), std::string::npos);
  EXPECT_EQ(bytes.find("Measure data\r\n\r\nColorSpace"), std::string::npos)
      << "no passes were run";

  const auto workbook = scratch.path() / "uniformity.xlsx";
  const Outcome sheetRun =
      uniformity({"--simulate", "--panel", "warm", "--report", workbook.string()});
  EXPECT_EQ(sheetRun.status, 1) << "the default panel's corners fall off past 10 %";
  const auto lines = DumpWorkbook(workbook);
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("cell B9 '   Uniformity'")));
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("cell B13 'Centor 100%'")));
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("picture D12 ")));
  EXPECT_EQ(CountFacts(lines, "picture"), 1);
  EXPECT_THAT(CellsCutOff(lines, 10), ::testing::IsEmpty());
}

TEST(UniformityCommand, BadArgumentsExitTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--simulate", "--levels", "0"},
        std::vector<std::string>{"--simulate", "--levels", "100,100"},
        std::vector<std::string>{"--simulate", "--levels", "50,"},
        std::vector<std::string>{"--simulate", "--max-de2000", "-1"},
        std::vector<std::string>{"--simulate", "--report", "uniformity.pdf"},
        std::vector<std::string>{"--simulate", "--frobnicate"}}) {
    const Outcome run = uniformity(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_NE(run.err.find("tintra-cli uniformity: "), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace tintra::cli
