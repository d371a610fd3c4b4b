/*
 * Checks the plain-file helpers. ToCrLf turns every line end into CR LF without doubling ones that
 * are already CR LF. WriteWholeFile either replaces all of a file's contents or fails and leaves
 * the file as it was. ReadRegularFile reads a regular file, following symlinks, up to a byte
 * limit, and says why when it cannot. The tests work in a TempDirectory and check that a write
 * leaves no extra file, keeps the file's permissions and fails on a read-only file.
 */
#include "platform/text_file.h"
#include "support/temp_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tintra {
namespace {

TEST(TextFile, LineEndsBecomeCrLfOnce) {
  // A lone \n becomes \r\n and an existing \r\n stays as it is, so the 3 line ends in the input
  // give 3 CR LF pairs.
  EXPECT_EQ(ToCrLf("SYS:a\nCAL: b\r\n\n"), "SYS:a\r\nCAL: b\r\n\r\n");
  EXPECT_EQ(ToCrLf(""), "");
  // Multi-byte UTF-8 text passes through unchanged.
  EXPECT_EQ(ToCrLf("Δuv:0.0032\n"), "Δuv:0.0032\r\n");
}

TEST(TextFile, ReplacesWholeFilesOrNone) {
  const TempDirectory scratch;
  const auto& dir = scratch.path();
  const auto path = dir / "report.txt";
  ASSERT_TRUE(WriteWholeFile(path, "first version, longer\r\n"));
  // The shorter second write leaves nothing of the longer first one behind.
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
  // Only report.txt and the report.txt.new written beforehand remain.
  EXPECT_EQ(entries, 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "report.txt.new"));

  // A missing parent folder, an empty path and a path that names a directory all make the write
  // fail.
  EXPECT_FALSE(WriteWholeFile(dir / "no-such-folder" / "x.txt", "x"));
  EXPECT_FALSE(WriteWholeFile("", "x"));
  EXPECT_FALSE(WriteWholeFile(dir, "a directory is not a file"));
}

TEST(TextFile, ReadsOnlyRegularFilesUpToTheLimit) {
  const TempDirectory scratch;
  const auto& dir = scratch.path();
  std::ofstream(dir / "four") << "1234";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  std::filesystem::create_symlink(dir / "four", dir / "link");
  struct Case {
    std::filesystem::path path;
    std::optional<FileReadError> error;
    std::string bytes;
  };
  // The limit is 4 bytes. A symlink to a regular file is followed, and a path below a file counts
  // as absent. A directory, a FIFO and a link to /dev/zero are not regular files.
  const Case cases[] = {
      {dir / "four", std::nullopt, "1234"},
      {dir / "link", std::nullopt, "1234"},
      {dir / "absent", FileReadError::Absent, ""},
      {dir / "four" / "below", FileReadError::Absent, ""},
      {dir, FileReadError::NotARegularFile, ""},
      {dir / "fifo", FileReadError::NotARegularFile, ""},
      {dir / "zero", FileReadError::NotARegularFile, ""},
  };
  for (const Case& c : cases) {
    const FileRead read = ReadRegularFile(c.path, 4);
    EXPECT_EQ(read.error, c.error) << c.path;
    EXPECT_EQ(read.bytes, c.bytes) << c.path;
  }
  // Four bytes against a limit of 3 is TooLarge, while exactly at the limit, as above, is allowed.
  EXPECT_EQ(ReadRegularFile(dir / "four", 3).error, FileReadError::TooLarge);
}

TEST(TextFile, KeepsPermissionsAndLeavesReadOnlyFilesAlone) {
  using std::filesystem::perms;
  const TempDirectory scratch;
  const auto path = scratch.path() / "settings.txt";
  ASSERT_TRUE(WriteWholeFile(path, "one"));
  // Permissions set on the file survive a later replacement.
  std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read);
  ASSERT_TRUE(WriteWholeFile(path, "two"));
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            perms::owner_read | perms::owner_write | perms::group_read);

  std::filesystem::permissions(path, perms::owner_read);
  EXPECT_FALSE(WriteWholeFile(path, "three"));
  EXPECT_EQ(ReadRegularFile(path, 100).bytes, "two");
  // After the refused write, the file still holds "two" and the folder still has just one entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);
}

}  // namespace
}  // namespace tintra
