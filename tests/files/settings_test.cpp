/*
 * These tests cover the settings file text. FormatConfig writes one CR LF line per field, the
 * first line being ">" followed by the version. ParseConfig reads that text back only when the
 * version matches the expected one; it accepts files that are short or end lines with a bare LF,
 * and it reads a non-numeric option as 0. ReadConfigFile and WriteConfigFile carry the text to and
 * from a folder and report an absent file or a failed write.
 */
#include "files/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_directory.h"

namespace tintra {
namespace {

// This is the expected text for default Settings with only the version and the two ports set. It
// has 22 CR LF lines, the third of them empty.
constexpr const char* kDefaultFile404 =
    ">404\r\nCOM2\r\n\r\nCA-210\r\nCOM3\r\n9600\r\n7\r\nEven\r\n2\r\n100% Color Bars\r\n1\r\n60\r\n"
    "0\r\n0\r\n0\r\n0\r\n0\r\n350\r\n1000\r\n15\r\n0\r\n0\r\n";

TEST(ConfigFile, DefaultsFormatAsTwentyTwoLines) {
  Settings defaults;
  defaults.version = 404;
  defaults.monitorPort = "COM2";
  defaults.meterPort = "COM3";
  EXPECT_EQ(FormatConfig(defaults), kDefaultFile404);
}

TEST(ConfigFile, RoundTripsAndToleratesShortFilesAndBareLineFeeds) {
  Settings s;
  s.version = 1;
  s.monitorPort = "/dev/ttyUSB0";
  s.meterModel = "K-10";
  s.sensorDeviationX = "-12";
  s.audioAlarm = 1;
  s.regammaAfterCalibration = 1;
  // ParseConfig returns an optional, so this compares a present result field by field with s.
  EXPECT_EQ(ParseConfig(FormatConfig(s), 1), s);

  // A short file of four LF-ended lines holds only the version, the monitor port, an empty line
  // and the meter model.
  const auto shortFile = ParseConfig(">1\n/dev/ttyS0\n\nCA-310\n", 1);
  ASSERT_TRUE(shortFile);
  EXPECT_EQ(shortFile->monitorPort, "/dev/ttyS0");
  EXPECT_EQ(shortFile->meterModel, "CA-310");
  EXPECT_EQ(shortFile->measurementWait, "350") << "missing lines keep their defaults";
  EXPECT_EQ(shortFile->audioAlarm, 0);

  std::string text = FormatConfig(s);
  // The search text "\r\n1\r\n350" finds the alarm's "1" just before the wait line "350". The
  // first 5 characters, "\r\n1\r\n", are replaced so that only the alarm's value changes.
  text.replace(text.find("\r\n1\r\n350"), 5, "\r\nyes\r\n");  // the audio alarm line
  EXPECT_EQ(ParseConfig(text, 1)->audioAlarm, 0) << "an option that is not a number reads as 0";
}

TEST(ConfigFile, OtherVersionsAndMalformedFirstLinesAreRejected) {
  // The rejected texts are a different version, a first line without ">", an empty text, a bare
  // ">" and a version that is not digits.
  for (const char* text : {">403\r\nCOM1\r\n", "404\r\nCOM1\r\n", "", ">\r\n", "> 4o4\r\n"})
    EXPECT_FALSE(ParseConfig(text, 404)) << text;
}

TEST(ConfigFile, WritesWholeFilesAndReportsFailure) {
  TempDirectory dir;
  // Before any write the folder has no settings file, which is reported as Absent rather than as
  // an empty text.
  EXPECT_EQ(ReadConfigFile(dir.path()).error, FileReadError::Absent);
  ASSERT_TRUE(WriteConfigFile(dir.path(), kDefaultFile404));
  EXPECT_EQ(ReadConfigFile(dir.path()).bytes, kDefaultFile404);
  // A directory count of one shows that the write left nothing beside the settings file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
      << "nothing left beside it";
  // The write fails when the target folder is missing, and this is reported as false.
  EXPECT_FALSE(WriteConfigFile(dir.path() / "missing-folder", "x"));
}

}  // namespace
}  // namespace tintra
