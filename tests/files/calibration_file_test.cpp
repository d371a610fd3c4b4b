#include <gtest/gtest.h>

#include <string>

#include "files/calibration_file_reader.h"
#include "files/calibration_file_writer.h"
#include "files/text_lines.h"

namespace tintra {
namespace {

// Every stored entry distinct, so that a value in the wrong place shows.
CalibrationData sampleData() {
  CalibrationData data;
  data.CalibrationId = "OX3-01234";
  for (int space : kStoredColorSpaces) {
    for (int row : kStoredWhiteRows) {
      data.WhiteGainTable[space][row] = {static_cast<std::uint8_t>(100 + space),
                                         static_cast<std::uint8_t>(150 + row),
                                         static_cast<std::uint8_t>(space * 10 + row)};
    }
    for (int i = 0; i < kGammaTableSize; ++i)
      data.GammaTables[space][i] = static_cast<std::uint16_t>(i * 250 + space);
  }
  return data;
}

std::string gammaBlock(int space, int lines) {
  std::string text = "CAL: Set Native ColorSpace(" + std::to_string(space) + ")\n";
  for (int i = 0; i < lines; ++i) {
    const int v = i * 4;
    text += "CAL: Gamma to Lv " + std::to_string(v) + " = (" + std::to_string(v) + "," +
            std::to_string(v + 1) + "," + std::to_string(v + 2) + "," + std::to_string(v + 3) +
            "...)\n";
  }
  return text;
}

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
    text.replace(at, from.size(), to);
  return text;
}

CalibrationTables tablesOf(const std::string& text) {
  const auto read = ReadCalibrationFile(text);
  EXPECT_TRUE(read.contents) << read.problem;
  return read.contents ? read.contents->tables : CalibrationTables{};
}

TEST(CalibrationFile, WritesTheLayoutLineByLine) {
  const std::string text = FormatCalibrationFile(sampleData(), "");
  const auto lines = SplitFileLines(text);
  ASSERT_EQ(lines.size(), 1u + 317u);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // CR LF throughout
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(lines[0], "-Calibaration Data-");
  EXPECT_EQ(lines[1], "SYS:Calibration ID");
  EXPECT_EQ(lines[2], "OX3-01234");
  EXPECT_EQ(lines[3], "SYS:Set backlight()");  // the "Back light" box was empty
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "SYS:Start Color temperature Calibration");
  EXPECT_EQ(lines[6], "CAL: Set monitor ColorSpace(0)");
  EXPECT_EQ(lines[7], "CAL: Set color temperature(3200)");
  EXPECT_EQ(lines[8], "CAL: RGB gain(100,150,0)");
  EXPECT_EQ(lines[15], "CAL: Set color temperature(11000)");
  EXPECT_EQ(lines[16], "CAL: RGB gain(100,156,6)");
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], "CAL: Set monitor ColorSpace(1)");
  EXPECT_EQ(lines[54], "SYS:Start Gamma Calibration");
  EXPECT_EQ(lines[55], "CAL: Set Native ColorSpace(0)");
  EXPECT_EQ(lines[56], "CAL: Gamma to Lv 0 = (0,250,500,750...)");
  EXPECT_EQ(lines[119], "CAL: Gamma to Lv 252 = (63000,63250,63500,63750...)");
  EXPECT_EQ(lines[120], "");
  EXPECT_EQ(lines[121], "CAL: Set Native ColorSpace(1)");
  EXPECT_EQ(lines[253], "CAL: Set Native ColorSpace(6)");
  EXPECT_EQ(lines.back(), "CAL: Gamma to Lv 252 = (63006,63256,63506,63756...)");
  EXPECT_NE(FormatCalibrationFile(sampleData(), "75").find("SYS:Set backlight(75)\r\n"),
            std::string::npos);
}

TEST(CalibrationFile, ASavedFileLoadsBackToTheSameTables) {
  CalibrationData data = sampleData();
  const auto read = ReadCalibrationFile(FormatCalibrationFile(data, "75"));
  ASSERT_TRUE(read.contents) << read.problem;
  EXPECT_TRUE(read.contents->gammaRead);
  EXPECT_EQ(read.contents->backlight, 75);
  const CalibrationTables& tables = read.contents->tables;
  EXPECT_EQ(tables.WhiteGainTable, data.WhiteGainTable);
  EXPECT_EQ(tables.GammaTables, data.GammaTables);
  for (int space = 0; space < kDataColorSpaces; ++space) {
    const bool stored = space == 0 || space == 1 || space == 5 || space == 6;
    EXPECT_EQ(tables.GammaTableLoaded[space], stored ? 1 : 0) << space;
    for (int row = 0; row < 7; ++row) {
      const bool rowStored = stored && row != 1 && row != 4;
      EXPECT_EQ(tables.WhiteGainLoaded[space][row], rowStored ? 1 : 0) << space << row;
    }
  }
  // An empty "Back light" box leaves the backlight as it was.
  EXPECT_FALSE(ReadCalibrationFile(FormatCalibrationFile(data, "")).contents->backlight);
}

TEST(CalibrationFile, ASavedLogLoadsLikeADataFile) {
  const std::string log =
      "SYS:Calibration ID=OX3-01234\n"
      "SYS:Set backlight(80)\n"
      "CAL: Set monitor ColorSpace(5)\r\n"
      "CAL: Set color temperature(6500)\n"
      "CAL: RGB gain(10,20,30)\n"
      "u:0.1978 v':0.4683 x:0.3127 y:0.3290 Lv:120.00 T: 6504 Δuv:0.0003\n"
      "CAL: RGB gain(11,21,31)\n"  // the search's last gains win
      "CAL: Set color temperature(4000)\n"
      "CAL: RGB gain(1,2,3)\n"  // another temperature overwrites the first row
      "Set backlight(99)\n"     // a key that starts its line is not recognised
      "MES: Set monitor ColorSpace(9)\n"
      "CAL: RGB gain(7,7,7)\n" +  // outside the colour spaces: ignored
      gammaBlock(1, 64);
  const auto read = ReadCalibrationFile(log);
  ASSERT_TRUE(read.contents) << read.problem;
  const auto& tables = read.contents->tables;
  EXPECT_EQ(read.contents->backlight, 80);
  EXPECT_EQ(tables.WhiteGainTable[5][3], (RgbBytes{11, 21, 31}));
  EXPECT_EQ(tables.WhiteGainTable[5][0], (RgbBytes{1, 2, 3}));
  EXPECT_EQ(tables.WhiteGainLoaded[5][3], 1);
  EXPECT_EQ(tables.GammaTableLoaded[1], 1);
  EXPECT_EQ(tables.GammaTables[1][255], 255);
  EXPECT_TRUE(read.contents->gammaRead);
}

TEST(CalibrationFile, ValuesThatAreNotNumbersAreIgnored) {
  const auto tables = tablesOf(
      "SYS:Set monitor ColorSpace(0)\n"
      "CAL: RGB gain(5,6,7)\n"
      "CAL: RGB gain(x,6,7)\n"
      "CAL: RGB gain(1,2)\n"
      "SYS:Set monitor ColorSpace(none)\n"
      "CAL: RGB gain(8,9,10)\n"
      "CAL: Calibration ID= RGB gain(1,1,1)\n");  // the ID key comes first and is ignored
  EXPECT_EQ(tables.WhiteGainTable[0][0], (RgbBytes{8, 9, 10}));
  // Gamma values past the table's end are dropped.
  const auto gamma = tablesOf(gammaBlock(0, 64) + "CAL: Gamma to Lv 256 = (9,9,9,9...)\n");
  EXPECT_EQ(gamma.GammaTables[0][255], 255);
}

struct RefusedCase {
  const char* name;
  std::string text;
  const char* problem;
};

// A refused file leaves the loaded data as it was; the reason names what is wrong.
TEST(CalibrationFile, RefusesFilesThatCannotBeTakenWhole) {
  const std::string saved = FormatCalibrationFile(sampleData(), "50");
  const RefusedCase cases[] = {
      {"empty", "", "It holds no calibration data."},
      {"misspelt keys", "CAL: RGB gian(1,2,3)\nCAL: Set Natve ColorSpace(0)\n",
       "It holds no calibration data."},
      {"binary", std::string("CAL: RGB gain(1,2,3)\n\0\x01\x02", 24), "It is not a text file."},
      {"cut short in the gains", saved.substr(0, 400),
       "It is cut short: part of the calibration data is missing."},
      {"cut short in a gamma table", saved.substr(0, saved.size() - 300),
       "Line 254: the gamma table of color space 6 holds only 232 of its 256 values."},
      {"gain out of range", "X Set monitor ColorSpace(0)\nX RGB gain(300,0,0)\n",
       "Line 2: the gain 300 is out of range (0 to 255)."},
      {"negative gain", "X Set monitor ColorSpace(0)\nX RGB gain(1,-1,0)\n",
       "Line 2: the gain -1 is out of range (0 to 255)."},
      {"gamma out of range", "X Set Native ColorSpace(0)\nX Gamma to Lv 0 = (0,1,70000,3...)\n",
       "Line 2: the gamma value 70000 is out of range (0 to 65535)."},
      {"backlight out of range", "SYS:Set backlight(4000)\n",
       "Line 1: the backlight 4000 is out of range (0 to 255)."},
      {"gamma block stops part way", gammaBlock(0, 10) + gammaBlock(1, 64),
       "Line 1: the gamma table of color space 0 holds only 40 of its 256 values."},
      {"upload redone but cut off", gammaBlock(0, 64) + gammaBlock(0, 10),
       "Line 66: the gamma table of color space 0 holds only 40 of its 256 values."},
      {"binary before an end-of-file mark", std::string("X RGB gain(1,2,3)\n\0\x1A", 20),
       "It is not a text file."},
      {"backlight in floating point", "SYS:Set backlight(1e308)\n" + gammaBlock(0, 64),
       "Line 1: the backlight \"1e308\" is not a whole number."},
      {"gain beyond any integer", "X Set monitor ColorSpace(0)\nX RGB gain(1,99999999999,0)\n",
       "Line 2: the gain 99999999999 is out of range (0 to 255)."},
      {"gain with trailing text", "X Set monitor ColorSpace(0)\nX RGB gain(5abc,0,0)\n",
       "Line 2: the gain \"5abc\" is not a whole number."},
      {"gain not a number", replaced(saved, "RGB gain(100,150,0)", "RGB gain(nan,150,0)"),
       "Line 9: the gain \"nan\" is not a whole number."},
      {"gamma value not whole", "X Set Native ColorSpace(0)\nX Gamma to Lv 0 = (0,1e3,2,3...)\n",
       "Line 2: the gamma value \"1e3\" is not a whole number."},
      {"color space not whole", "X Set monitor ColorSpace(1e0)\nX RGB gain(1,2,3)\n",
       "Line 1: the color space \"1e0\" is not a whole number."},
      {"only a backlight", "SYS:Set backlight(80)\n",
       "It holds no white gains and no gamma table, only a backlight."},
  };
  for (const auto& c : cases) {
    const auto read = ReadCalibrationFile(c.text);
    EXPECT_FALSE(read.contents) << c.name;
    EXPECT_EQ(read.problem, c.problem) << c.name;
  }
}

// Files as old editors and interrupted runs leave them load whole.
TEST(CalibrationFile, TakesLineEndsEndMarksAndRedoneUploads) {
  const CalibrationData data = sampleData();
  const std::string saved = FormatCalibrationFile(data, "50");
  CalibrationTables redone;
  for (int i = 0; i < kGammaTableSize; ++i)
    redone.GammaTables[0][i] = static_cast<std::uint16_t>(i);
  struct Case {
    const char* name;
    std::string text;
    CalibrationTables expected;
  };
  const Case cases[] = {
      {"CR line ends", replaced(saved, "\r\n", "\r"), data},
      {"ends with Ctrl-Z", saved + "\x1A", data},
      {"anything after Ctrl-Z", saved + std::string("\x1A\0\x01\xFF", 4), data},
      {"upload cut off and done again", gammaBlock(0, 10) + "SYS:Stopped\n" + gammaBlock(0, 64),
       redone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = ReadCalibrationFile(c.text);
    ASSERT_TRUE(read.contents) << read.problem;
    EXPECT_EQ(read.contents->tables.WhiteGainTable, c.expected.WhiteGainTable);
    EXPECT_EQ(read.contents->tables.GammaTables, c.expected.GammaTables);
  }
}

TEST(CalibrationFile, LongLinesAreReadInPieces) {
  // The rest of an over-long line is read as a line of its own, so a key there still counts.
  const std::string text =
      "X Set monitor ColorSpace(0)\n" + std::string(kFileLineLimit, '.') + "X RGB gain(4,5,6)\n";
  EXPECT_EQ(tablesOf(text).WhiteGainTable[0][0], (RgbBytes{4, 5, 6}));
}

TEST(CalibrationFile, LoadingTakesTheNameAndKeepsThePanelOffset) {
  CalibrationData data;
  data.BacklightValue = 40;
  data.PanelGammaOffset = 3;
  CalibrationFileContents contents;
  contents.tables.WhiteGainTable[0][0] = {1, 2, 3};
  ApplyCalibrationFile(data, contents, "Ölfarbe-Monitor-7");
  EXPECT_EQ(data.CalibrationId, "Ölfarbe-M");  // nine characters, not nine bytes
  EXPECT_EQ(data.BacklightValue, 40);
  EXPECT_EQ(data.PanelGammaOffset, 3);
  EXPECT_EQ(data.WhiteGainTable[0][0], (RgbBytes{1, 2, 3}));
  contents.backlight = 70;
  ApplyCalibrationFile(data, contents, "A");
  EXPECT_EQ(data.BacklightValue, 70);
}

}  // namespace
}  // namespace tintra
