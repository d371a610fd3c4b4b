#include "run/log_pane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "meters/color_reading.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(LogPane, PrefixesByCategory) {
  Edit pane(1012);
  CLogEdit log(pane);
  log.LogLine(0, "Cannot open monitor port");
  log.LogLine(10, "RGB gain(1,2,3)");
  log.LogLine(224, "single");
  log.LogLine(-1, "negative");
  log.LogLine(3, "pass");
  log.LogLine(50, "aging");
  log.LogLine(254, "probe");
  log.LogLine(255, "raw reply");
  EXPECT_EQ(log.text(),
            "SYS:Cannot open monitor port\nCAL: RGB gain(1,2,3)\nCAL: single\nMES: negative\n"
            "MES: pass\nAGN: aging\nPOS:probe\n");
  log.ClearLog();
  log.LogLine(0, "again");
  EXPECT_EQ(log.text(), "SYS:again\n");
}

TEST(LogPane, ControlCharactersCannotForgeLinesOrDriveATerminal) {
  Edit pane(1012);
  CLogEdit log(pane);
  log.LogLine(0, "Monitor = V1\r\nFAKE:injected line\x1B[2J\x07 \u00E9\u0394");
  EXPECT_EQ(log.text(), "SYS:Monitor = V1??FAKE:injected line?[2J? \u00E9\u0394\n");
}

TEST(LogPane, ReadingLine) {
  ColorReading reading;
  reading.uPrime = 0.19783;
  reading.vPrime = 0.46833;
  reading.x = 0.3127;
  reading.y = 0.329;
  reading.lv = 99.876;
  reading.cct = 6504;
  reading.deltaUv = 0.00321;
  EXPECT_EQ(FormatReading(reading),
            "u:0.1978 v':0.4683 x:0.3127 y:0.3290 Lv: 99.88 T: 6504 Δuv:0.0032");
}

TEST(LogPane, RequireConnectionNamesWhatIsMissing) {
  struct Case {
    bool monitor, meter;
    const char* line;
  };
  for (const auto& c : {Case{true, false, "SYS:Colorimeter is not connected."},
                        Case{false, true, "SYS:Monitor is not connected."},
                        Case{false, false, "SYS:Monitor&Colormeter is not connected."}}) {
    RecordingLog log;
    RecordingSound sound;
    EXPECT_FALSE(RequireConnection(c.monitor, c.meter, log, sound));
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    EXPECT_EQ(sound.events, (std::vector<RecordingSound::Event>{{"Error.wav", false}}));
  }
  RecordingLog log;
  RecordingSound sound;
  EXPECT_TRUE(RequireConnection(true, true, log, sound));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(sound.events.empty());
}

TEST(LogPane, SavesWithCrLfOrNotAtAll) {
  const TempDirectory scratch;
  const auto& dir = scratch.path();
  Edit pane(1012);
  CLogEdit log(pane);
  log.LogLine(0, "Monitor = OX3-24");
  log.LogLine(10, "Δuv ok");

  ScriptedPrompts prompts;
  SaveLog(log, "", prompts);  // cancelled
  EXPECT_EQ(prompts.fileRequests.at(0).proposedName, "Log");
  EXPECT_EQ(prompts.fileRequests.at(0).filter, "Save Report (*.txt)|*.txt||");
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  prompts.fileAnswers = {(dir / "a.txt").string(), (dir / "b.txt").string()};
  SaveLog(log, "CAL123", prompts);
  EXPECT_EQ(prompts.fileRequests.at(1).proposedName, "CAL123Log");
  EXPECT_EQ(readFile(dir / "a.txt"), "SYS:Monitor = OX3-24\r\nCAL: Δuv ok\r\n");
  EXPECT_EQ(prompts.waitCursorDepth, 0);

  SaveAgingLines({"0 min 450.1", "1 min 449.8"}, "CAL123", prompts);
  EXPECT_EQ(prompts.fileRequests.at(2).proposedName, "CAL123Aging");
  EXPECT_EQ(readFile(dir / "b.txt"), "0 min 450.1\r\n1 min 449.8\r\n");
}

}  // namespace
}  // namespace tintra
