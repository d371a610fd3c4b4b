#include "records/written_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "records/record_book.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

TEST(WrittenFilesTest, NewAndChangedFilesAreARunsAndTheRecordsOwnAreNot) {
  TempDirectory dir;
  const auto write = [&](const char* name, const char* text) {
    std::ofstream(dir.path() / name, std::ios::trunc) << text;
  };
  write("kept.cube", "same");
  write("changed.ti3", "before");
  const FolderSnapshot before = FolderSnapshot::Take(dir.path());
  write("changed.ti3", "after, longer");
  write("new.cube", "table");
  write(kRecordsFileName, "records");
  write(".tintra.lock", "1");
  std::filesystem::create_directory(dir.path() / "folder");
  std::vector<std::filesystem::path> written = before.writtenSince();
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::filesystem::path>{dir.path() / "changed.ti3",
                                                         dir.path() / "new.cube"}));
  EXPECT_TRUE(FolderSnapshot().writtenSince().empty());
}

}  // namespace
}  // namespace tintra
