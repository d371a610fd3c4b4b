#include "cli/measure_run_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/measure_command.h"
#include "platform/text_file.h"
#include "support/cgats_reader.h"
#include "support/cli_run.h"
#include "support/json_document.h"
#include "support/temp_directory.h"
#include "support/workbook_dump.h"

namespace tintra::cli {
namespace {

Outcome measureRun(const std::vector<std::string>& args, bool terminal = false) {
  return RunCommand(args, [terminal](auto views, std::ostream& out, std::ostream& err) {
    return RunMeasureRunCommand(views, out, err, terminal);
  });
}

TEST(MeasureRunCommand, Ti3JournalsEveryReadingOfTheRun) {
  TempDirectory dir;
  const auto file = dir.path() / "run.ti3";
  const Outcome run = measureRun(
      {"--simulate", "--gamma", "--color", "--spaces", "Native", "--ti3", file.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string problem;
  const auto table = ReadCgats(ReadRegularFile(file, 1 << 20).bytes, problem);
  ASSERT_TRUE(table) << problem;
  EXPECT_EQ(table->keywords.at("DEVICE_CLASS"), "DISPLAY");
  EXPECT_EQ(table->keywords.at("COLOR_REP"), "RGB_XYZ");
  ASSERT_EQ(table->fields.size(), 7u);
  // At least every reading the run kept, each numbered in turn, with the white field bright.
  const auto readings = ParsedJsonObject(run.out)["readings"].toArray().size();
  EXPECT_GE(static_cast<qsizetype>(table->rows.size()), readings);
  bool white = false;
  for (std::size_t i = 0; i < table->rows.size(); ++i) {
    const auto& row = table->rows[i];
    EXPECT_EQ(row[0], std::to_string(i + 1));
    if (row[1] == "100.0000" && row[2] == "100.0000" && row[3] == "100.0000")
      white = white || std::stod(row[5]) > 50.0;
  }
  EXPECT_TRUE(white);

  // A journal is never written over.
  const Outcome again = measureRun({"--simulate", "--ti3", file.string()});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("exists; a journal is never written over"), std::string::npos);
}

// A run over colour spaces journals each space in a file of its own, so that every file holds
// one display state: the gamma and colour passes' readings of that space, in the white they were
// taken in, and none of the colour-temperature pass, whose presets change the white.
struct PerSpaceJournalCase {
  const char* spaces;
  std::vector<std::pair<const char*, const char*>> files;  // name, colour space
  std::vector<std::size_t> rows;
};

class MeasureRunJournalPerSpace : public testing::TestWithParam<PerSpaceJournalCase> {};

TEST_P(MeasureRunJournalPerSpace, EachFileHoldsOneColorSpacesPatchReadings) {
  const PerSpaceJournalCase& c = GetParam();
  TempDirectory dir;
  const Outcome run = measureRun(
      {"--simulate", "--spaces", c.spaces, "--ti3", (dir.path() / "run.ti3").string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "run.ti3"));
  const QJsonObject json = ParsedJsonObject(run.out);
  const QJsonArray journals = json["journals"].toArray();
  ASSERT_EQ(journals.size(), static_cast<qsizetype>(c.files.size())) << run.out;
  const QJsonArray readings = json["readings"].toArray();
  for (std::size_t n = 0; n < c.files.size(); ++n) {
    const auto& [name, space] = c.files[n];
    const QJsonObject reported = journals[static_cast<qsizetype>(n)].toObject();
    const auto file = dir.path() / name;
    EXPECT_EQ(reported["file"].toString().toStdString(), file.string());
    std::string problem;
    const auto table = ReadCgats(ReadRegularFile(file, 1 << 20).bytes, problem);
    ASSERT_TRUE(table) << name << ": " << problem;
    ASSERT_EQ(table->rows.size(), c.rows[n]) << name;
    EXPECT_EQ(reported["readings"].toInt(), static_cast<int>(table->rows.size()));
    EXPECT_NE(run.err.find(std::to_string(c.rows[n]) + " readings journalled in " + file.string()),
              std::string::npos)
        << run.err;
    // Row by row, the luminance of the space's gamma and colour readings in the run's order.
    std::vector<double> patchLuminances;
    for (const auto& value : readings) {
      const QJsonObject r = value.toObject();
      if (r["colorSpace"].toString() == space && r["pass"].toString() != "cct")
        patchLuminances.push_back(r["Lv"].toDouble());
    }
    ASSERT_GE(patchLuminances.size(), table->rows.size());
    for (std::size_t i = 0; i < table->rows.size(); ++i)
      EXPECT_NEAR(std::stod(table->rows[i][5]), patchLuminances[i],
                  1e-5 * patchLuminances[i] + 1e-6)
          << name << " row " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MeasureRunJournalPerSpace,
    testing::Values(
        // 16 grey levels and 9 colour patches in each space.
        PerSpaceJournalCase{
            "Native,BT.709", {{"run_Native.ti3", "Native"}, {"run_BT709.ti3", "BT.709"}}, {25, 25}},
        // The D-Cinema grey ramp leaves its white preset on: Native's colour readings, taken in
        // it, are not Native's grey ramp's white and stay out of its journal.
        PerSpaceJournalCase{"Native,D-Cinema",
                            {{"run_Native.ti3", "Native"}, {"run_D_CINEMA.ti3", "D-Cinema"}},
                            {16, 25}}));

TEST(MeasureRunCommand, JsonHoldsResultsPerColorSpaceAndEveryReading) {
  const Outcome run =
      measureRun({"--simulate", "--gamma", "--cct", "--spaces", "native,BT.709", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const QJsonObject json = ParsedJsonObject(run.out);
  EXPECT_TRUE(json["completed"].toBool());
  EXPECT_TRUE(json["stoppedBy"].isNull());
  const double measured = json["measuredGamma"].toDouble();
  EXPECT_GT(measured, 1.8);
  EXPECT_LT(measured, 2.8);

  const QJsonArray spaces = json["colorSpaces"].toArray();
  ASSERT_EQ(spaces.size(), 2);
  EXPECT_EQ(spaces[0].toObject()["name"].toString(), "Native");
  EXPECT_EQ(spaces[1].toObject()["name"].toString(), "BT.709");
  EXPECT_NEAR(spaces[0].toObject()["fittedGamma"].toDouble(), measured, 1e-4);
  for (const auto& space : spaces) {
    const QJsonArray results = space.toObject()["results"].toArray();
    QStringList labels;
    for (const auto& row : results) labels << row.toObject()["index"].toString();
    EXPECT_EQ(labels, QStringList({"Gamma", "3200k", "5400k", "6500k", "9300k"}))
        << "no D-Cinema row over colour spaces";
    EXPECT_TRUE(results[0].toObject()["data"].toString().startsWith("г= "));
    EXPECT_TRUE(results[1].toObject()["data"].toString().startsWith("x:0."));
  }

  const QJsonArray readings = json["readings"].toArray();
  ASSERT_EQ(readings.size(), 2 * (16 + 4));
  const QJsonObject first = readings[0].toObject();
  EXPECT_EQ(first["pass"].toString(), "gamma");
  EXPECT_EQ(first["colorSpace"].toString(), "Native");
  EXPECT_EQ(first["level"].toInt(), 0);
  for (const char* field : {"x", "y", "u'", "v'", "Lv", "T", "Δuv"})
    EXPECT_TRUE(first[field].isDouble()) << field;
  const QJsonObject last = readings.last().toObject();
  EXPECT_EQ(last["pass"].toString(), "cct");
  EXPECT_EQ(last["colorSpace"].toString(), "BT.709");
  EXPECT_EQ(last["row"].toString(), "9300k");
  EXPECT_NEAR(last["T"].toDouble(), 9300, 900);
}

TEST(MeasureRunCommand, TextShowsThePageRowsAndTheFittedGammaWithProgressOnStderr) {
  const Outcome run = measureRun({"--simulate", "--gamma", "--color"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Native\n  Gamma     г= ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\n  Cyan      x:0."), std::string::npos);
  EXPECT_NE(run.out.find("\n  Fitted gamma: 2."), std::string::npos);
  EXPECT_NE(run.out.find("\nMeasured Gamma: 2."), std::string::npos);
  EXPECT_NE(run.out.find("\nGamma Offset: 8\n"), std::string::npos);
  EXPECT_EQ(run.err.rfind("measure-run: gamma Native 1/26   3%\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("measure-run: color Native "), std::string::npos);

  const Outcome onTerminal = measureRun({"--simulate", "--gamma"}, true);
  EXPECT_EQ(onTerminal.err.rfind("\rmeasure-run: gamma Native 1/17", 0), 0u);
  EXPECT_EQ(onTerminal.err.back(), '\n');
  EXPECT_EQ(std::count(onTerminal.err.begin(), onTerminal.err.end(), '\n'), 1);
}

TEST(MeasureRunCommand, DeviceFaultStopsTheRunWithStatusOne) {
  struct Case {
    const char* fault;
    const char* stoppedBy;
    const char* message;
  };
  for (const Case& c :
       {Case{"meter:silence@60", "meter", "Measure stopped: the colorimeter does not answer."},
        Case{"monitor:vanish@90", "monitor", "Measure stopped: the monitor does not answer."}}) {
    SCOPED_TRACE(c.fault);
    const Outcome run = measureRun({"--simulate", "--fault", c.fault, "--json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("tintra-cli measure-run: ") + c.message), std::string::npos)
        << run.err;
    const QJsonObject json = ParsedJsonObject(run.out);
    EXPECT_FALSE(json["completed"].toBool());
    EXPECT_EQ(json["stoppedBy"].toString(), c.stoppedBy);
    EXPECT_GT(json["readings"].toArray().size(), 0) << "what was measured before the fault";
  }
}

TEST(MeasureRunCommand, GraphDirHoldsTheViewsOfEachColorSpaceWithTheRunsPoints) {
  const TempDirectory scratch;
  const auto dir = scratch.path() / "graphs";
  const Outcome run = measureRun({"--simulate", "--gamma", "--color", "--spaces", "Native,EBU",
                                  "--graph-dir", dir.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* space : {"Native", "EBU"}) {
    for (const char* view : {"-gamma.png", "-gamma-normalised.png", "-xy.png", "-uv.png"}) {
      const auto file = dir / (std::string(space) + view);
      EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull()) << file;
    }
  }
  // Each chart at its own size, where u' and v' keep one scale; each colour patch measured on
  // EBU is a dark dot at its place on both.
  const QImage xy(QString::fromStdString((dir / "EBU-xy.png").string()));
  const QImage uv(QString::fromStdString((dir / "EBU-uv.png").string()));
  ASSERT_EQ(xy.size(), QSize(482, 531));
  ASSERT_EQ(uv.size(), QSize(512, 512));
  int dots = 0;
  for (const auto& value : ParsedJsonObject(run.out)["readings"].toArray()) {
    const QJsonObject reading = value.toObject();
    if (reading["pass"].toString() != "color" || reading["colorSpace"].toString() != "EBU")
      continue;
    const double x = reading["x"].toDouble(), y = reading["y"].toDouble();
    const std::string name = reading["row"].toString().toStdString();
    EXPECT_LT(
        qGray(xy.pixel(static_cast<int>(39 + 537.5 * x), static_cast<int>(491 - 4840.0 / 9 * y))),
        60)
        << name;
    const double d = -2 * x + 12 * y + 3;
    EXPECT_LT(qGray(uv.pixel(static_cast<int>(25 + 2305.0 / 3 * 4 * x / d),
                             static_cast<int>(486 - 2305.0 / 3 * 9 * y / d))),
              60)
        << name;
    ++dots;
  }
  EXPECT_EQ(dots, 9);
}

// The report of "Save as..", written after the run; an earlier file is replaced.
TEST(MeasureRunCommand, ReportIsWrittenAfterTheRunInTheFormatItsNameAsks) {
  const TempDirectory scratch;
  const auto text = scratch.path() / "run.txt";
  WriteWholeFile(text, "an earlier report");
  const Outcome textRun = measureRun({"--simulate", "--color", "--report", text.string()});
  ASSERT_EQ(textRun.status, 0) << textRun.err;
  const std::string bytes = ReadRegularFile(text, 1 << 20).bytes;
  EXPECT_EQ(bytes.rfind("\r\n\tMonitor ID : ", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("\r\nMeasure data\r\n\r\nColorSpace : Native\r\nBlack\tx:"),
            std::string::npos)
      << bytes;

  const auto workbook = scratch.path() / "run.xlsx";
  const Outcome sheetRun = measureRun(
      {"--simulate", "--color", "--spaces", "native,BT.2020", "--report", workbook.string()});
  ASSERT_EQ(sheetRun.status, 0) << sheetRun.err;
  const auto lines = DumpWorkbook(workbook);
  EXPECT_THAT(lines, ::testing::Contains("merge B9:E9"));
  EXPECT_THAT(lines, ::testing::Contains("merge B37:E37"));
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("cell B37 '   BT.2020'")));
  EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("cell B11 'Black'")));
  EXPECT_EQ(CountFacts(lines, "picture"), 4);
}

// ".xls" is the legacy format: the workbook goes under the name of the one it is, and says so.
TEST(MeasureRunCommand, AnXlsReportIsWrittenAsXlsx) {
  const TempDirectory scratch;
  const Outcome run =
      measureRun({"--simulate", "--color", "--report", (scratch.path() / "run.xls").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find("tintra-cli measure-run: The report was saved as " +
                   (scratch.path() / "run.xlsx").string() + ": a workbook's name ends in .xlsx.\n"),
      std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "run.xls"));
  EXPECT_THAT(DumpWorkbook(scratch.path() / "run.xlsx"), ::testing::Contains("sheets Measure"));
}

TEST(MeasureRunCommand, ReportThatCannotBeWrittenExitsOneWithTheMessage) {
  const TempDirectory scratch;
  const auto path = scratch.path() / "missing" / "run.txt";
  const Outcome run = measureRun({"--simulate", "--color", "--report", path.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(
      run.err.find("tintra-cli measure-run: The report could not be written to " + path.string()),
      std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
}

TEST(MeasureRunCommand, BadArgumentsExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--simulate", "--spaces", "BT.709,Rec.2100"}, "--spaces: unknown colour space 'Rec.2100'"},
      {{"--simulate", "--spaces"}, "--spaces needs a value"},
      {{"--simulate", "--fault", "meter:melt"}, "--fault: unknown fault \"melt\" for the meter"},
      {{"--simulate", "--seed", "-1"},
       "--seed needs a whole number from 0 to 4294967295, not '-1'"},
      {{"--fault", "meter:silence", "--monitor", "/dev/null", "--meter-model", "JETI"},
       "--fault needs --simulate: faults are switched on in the simulated devices"},
      {{"--simulate", "--loud"}, "unknown option '--loud'"},
      {{"--simulate", "--graph-dir", "/proc/version/graphs"},
       "--graph-dir: cannot make the folder '/proc/version/graphs'"},
      {{"--simulate", "--report", "TX0042.csv"},
       "--report: the name must end in .xlsx (a workbook) or .txt (text)"},
      {{"--simulate", "--report"}, "--report needs a value"},
      {{}, "--meter-model is required"},
  };
  for (const Case& c : cases) {
    const Outcome run = measureRun(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tintra-cli measure-run: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(MeasureRunCommand, EverySimulatingCommandTakesFaults) {
  std::vector<std::string> args = {"--simulate", "--meter-model", "CA-310",
                                   "--fault",    "meter:silence", "--count",
                                   "1",          "--timeout",     "5"};
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  EXPECT_EQ(RunMeasureCommand(views, out, err), 1);
  EXPECT_NE(err.str().find("no reading from the CA-310"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tintra::cli
