/*
 * Checks how shipped files such as sounds are found. SoundDirectories takes a program's directory
 * and lists where to look for sounds, and FindShippedFile returns the first existing regular file
 * for a name. The fixture builds a scratch installation under the temporary directory, with a bin
 * folder and a sounds folder that holds one Success.wav.
 */
#include "platform/shipped_files.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tintra {
namespace {

namespace fs = std::filesystem;

// A scratch installation root with its programs and sounds where an installation puts them.
class ShippedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tintra-shipped-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "usr/bin");
    fs::create_directories(root_ / "usr/share/tintra/sounds");
    std::ofstream(root_ / "usr/share/tintra/sounds/Success.wav") << "RIFF";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(ShippedFilesTest, AnInstalledProgramFindsItsSoundsBesideItAndInTheSourceTree) {
  // For a program in usr/bin, the first directory is the sibling usr/share/tintra/sounds. The
  // second is one that already holds Error.wav.
  const std::vector<fs::path> directories = SoundDirectories(root_ / "usr/bin");
  ASSERT_EQ(directories.size(), 2u);
  EXPECT_EQ(directories[0], root_ / "usr/share/tintra/sounds");
  EXPECT_TRUE(fs::is_regular_file(directories[1] / "Error.wav")) << directories[1];
  // The scratch Success.wav is found in the first directory, and Error.wav is found only in the
  // second.
  EXPECT_EQ(FindShippedFile("Success.wav", directories),
            root_ / "usr/share/tintra/sounds/Success.wav");
  EXPECT_EQ(FindShippedFile("Error.wav", directories), directories[1] / "Error.wav");
}

TEST_F(ShippedFilesTest, AFileThatIsThereWinsAndAMissingOneIsNowhere) {
  const fs::path own = root_ / "Success.wav";
  std::ofstream(own) << "RIFF";
  const std::vector<fs::path> directories{root_ / "usr/share/tintra/sounds"};
  // A name that already points at an existing file is returned as given, without searching the
  // directories.
  EXPECT_EQ(FindShippedFile(own, directories), own);
  EXPECT_EQ(FindShippedFile("Missing.wav", directories), std::nullopt);
  EXPECT_EQ(FindShippedFile(root_ / "Missing.wav", directories), std::nullopt)
      << "an absolute name is not looked for elsewhere";
  // The match must be a regular file, so the directory named sounds does not count.
  EXPECT_EQ(FindShippedFile("sounds", {root_ / "usr/share/tintra"}), std::nullopt)
      << "a folder is no sound";
}

}  // namespace
}  // namespace tintra
