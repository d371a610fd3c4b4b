/*
 * Tests that CubeFileText produces the exact cube text and that WriteCubeFile puts those same
 * bytes on disk, logging nothing on success. A failed write goes through the given log, one line
 * per failure naming the path, and must leave the target folder as it was.
 */
#include "files/cube_file_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/log_sink.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

// Opened in binary mode so the bare CR in each header line's CR CR LF reaches the comparison
// unchanged, with no line-end translation on the way.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

TEST(CubeFile, HeaderLinesEndInCrCrLfAndEntriesInCrLf) {
  // Each channel is written divided by 255 to six decimals: 128 gives 0.501961, 1 gives 0.003922,
  // 12.5 gives 0.049020, and 0.0001 rounds to 0.000000.
  const std::vector<CubeEntry> entries = {{0, 0, 0}, {255, 128, 1}, {12.5, 0.0001, 254.99}};
  EXPECT_EQ(CubeFileText(entries),
            "#Calibrated Data for Orvex3 \r\r\n"
            "LUT_3D_SIZE 17\r\r\n"
            "0.000000 0.000000 0.000000\r\n"
            "1.000000 0.501961 0.003922\r\n"
            "0.049020 0.000000 0.999961\r\n");
}

TEST(CubeFile, WrittenFileHoldsExactlyTheText) {
  TempDirectory dir;
  RecordingLog log;
  const std::vector<CubeEntry> entries(kCubeEntries, CubeEntry{16, 32, 48});
  ASSERT_TRUE(WriteCubeFile(dir.path() / "BT709.cube", entries, log));
  EXPECT_EQ(readBytes(dir.path() / "BT709.cube"), CubeFileText(entries));
  EXPECT_TRUE(log.lines.empty());
}

TEST(CubeFile, UnwritableFileIsNamedInTheLogAndLeavesNothingBehind) {
  TempDirectory dir;
  RecordingLog log;
  const std::vector<CubeEntry> entries(3, CubeEntry{1, 2, 3});
  const auto missingFolder = dir.path() / "gone" / "EBU.cube";
  // The parent folder does not exist, so the write fails before any file can appear.
  EXPECT_FALSE(WriteCubeFile(missingFolder, entries, log));
  // A folder of that name cannot be replaced by the file.
  std::filesystem::create_directories(dir.path() / "NTSC.cube" / "inside");
  EXPECT_FALSE(WriteCubeFile(dir.path() / "NTSC.cube", entries, log));

  // Both failures are logged in call order, each with the SYS prefix and the full path.
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "SYS:Cannot write the file " + missingFolder.string());
  EXPECT_EQ(log.lines[1], "SYS:Cannot write the file " + (dir.path() / "NTSC.cube").string());
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    left.push_back(entry.path().filename());
  // Only the folder made beforehand remains, so neither failed write left a partial or temporary
  // file beside it.
  EXPECT_EQ(left, std::vector<std::filesystem::path>{"NTSC.cube"});
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "NTSC.cube" / "inside"));
}

}  // namespace
}  // namespace tintra
