#include "records/station_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/text_file.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

TEST(StationSettingsTest, TheFileReadsBackAndTakesOnlyItsOwnLines) {
  const StationSettings settings{"line-2", "kim", "postgresql://line@db/tintra"};
  EXPECT_EQ(FormatStationSettings(settings),
            "Station=line-2\r\nOperator=kim\r\nServer=postgresql://line@db/tintra\r\n");
  EXPECT_EQ(ParseStationSettings(FormatStationSettings(settings)), settings);
  EXPECT_EQ(ParseStationSettings("# ours\nStation=  a b \nColour=red\nServer=\n"),
            (StationSettings{"a b", "", ""}));
}

TEST(StationSettingsTest, APasswordIsNeverWrittenDown) {
  TempDirectory dir;
  EXPECT_EQ(WriteStationSettings(dir.path(), {"s", "o", "postgresql://line:pw@db/tintra"}),
            "the records server's password is not stored: put it in ~/.pgpass or PGPASSWORD");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kStationSettingsFileName));
  const StationSettings saved{"s", "o", "host=db user=line"};
  EXPECT_EQ(WriteStationSettings(dir.path(), saved), std::nullopt);
  EXPECT_EQ(ReadStationSettings(dir.path()).settings, saved);
}

TEST(StationSettingsTest, AnAbsentFileGivesTheDefaultsAndAFolderInItsPlaceSaysSo) {
  TempDirectory dir;
  const StationSettingsRead absent = ReadStationSettings(dir.path());
  EXPECT_EQ(absent.settings, StationSettings{});
  EXPECT_EQ(absent.problem, std::nullopt);
  EXPECT_FALSE(StationName(absent.settings).empty());
  EXPECT_FALSE(OperatorName(absent.settings).empty());
  std::filesystem::create_directory(dir.path() / kStationSettingsFileName);
  EXPECT_EQ(ReadStationSettings(dir.path()).problem,
            (dir.path() / kStationSettingsFileName).string() +
                " cannot be read as the station's settings; the defaults are used");
}

}  // namespace
}  // namespace tintra
