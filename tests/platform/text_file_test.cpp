#include "platform/text_file.h"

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
  const auto dir = std::filesystem::temp_directory_path() / "tintra-text-file-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto path = dir / "report.txt";
  ASSERT_TRUE(WriteWholeFile(path, "first version, longer\r\n"));
  ASSERT_TRUE(WriteWholeFile(path, "second\r\n"));
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "second\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "report.txt.new"));

  EXPECT_FALSE(WriteWholeFile(dir / "no-such-folder" / "x.txt", "x"));
  EXPECT_FALSE(WriteWholeFile("", "x"));
  EXPECT_FALSE(WriteWholeFile(dir, "a directory is not a file"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tintra
