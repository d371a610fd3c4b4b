#include "records/file_digest.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_directory.h"

namespace tintra {
namespace {

// FIPS 180-2's examples: the empty message and "abc".
TEST(FileDigestTest, KnownMessagesGiveTheirPublishedDigests) {
  TempDirectory dir;
  for (const auto& [text, digest] :
       {std::pair{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        std::pair{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"}}) {
    const auto file = dir.path() / "message";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    auto read = DigestFile(file);
    ASSERT_TRUE(std::holds_alternative<RecordedFile>(read));
    const auto& recorded = std::get<RecordedFile>(read);
    EXPECT_EQ(recorded.sha256, digest);
    EXPECT_EQ(recorded.size, std::string_view(text).size());
    EXPECT_EQ(recorded.path, file.string());
  }
}

TEST(FileDigestTest, AMissingFileIsAMessage) {
  TempDirectory dir;
  auto read = DigestFile(dir.path() / "gone.cube");
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_EQ(std::get<std::string>(read),
            "cannot read " + (dir.path() / "gone.cube").string() + " to record it");
}

}  // namespace
}  // namespace tintra
