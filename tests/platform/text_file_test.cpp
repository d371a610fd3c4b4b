#include "platform/text_file.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tintra {
namespace {

TEST(TextFile, LineEndsBecomeCrLfOnce) {
  EXPECT_EQ(ToCrLf("SYS:a\nCAL: b\r\n\n"), "SYS:a\r\nCAL: b\r\n\r\n");
  EXPECT_EQ(ToCrLf(""), "");
  EXPECT_EQ(ToCrLf("Δuv:0.0032\n"), "Δuv:0.0032\r\n");
}

TEST(TextFile, ReplacesWholeFilesOrNone) {
  const TempDirectory scratch;
  const auto& dir = scratch.path();
  const auto path = dir / "report.txt";
  ASSERT_TRUE(WriteWholeFile(path, "first version, longer\r\n"));
  ASSERT_TRUE(WriteWholeFile(path, "second\r\n"));
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "second\r\n");
  // Nothing is left beside it, and a file that happens to have a temporary-looking name stays.
  std::ofstream(dir / "report.txt.new") << "someone else's";
  ASSERT_TRUE(WriteWholeFile(path, "third\r\n"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "report.txt.new"));

  EXPECT_FALSE(WriteWholeFile(dir / "no-such-folder" / "x.txt", "x"));
  EXPECT_FALSE(WriteWholeFile("", "x"));
  EXPECT_FALSE(WriteWholeFile(dir, "a directory is not a file"));
}

}  // namespace
}  // namespace tintra
