#include "gui/qt_sound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "gui/pcm_stream.h"

namespace tintra {
namespace {

// Plays from the folder of the shipped sounds, as the program does from its working directory.
class QtSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(TINTRA_SOUNDS_DIR)));
  }
  void TearDown() override { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

TEST_F(QtSoundTest, PlaysOnceOrLoopingStopsAndStaysSilentForAMissingFile) {
  QtSound sound;
  sound.play(kSuccessSound, true);
  EXPECT_EQ(sound.source(), QDir::current().absoluteFilePath("Success.wav"));
  EXPECT_TRUE(sound.isLooping());

  sound.play(kErrorSound, false);
  EXPECT_EQ(QFileInfo(sound.source()).fileName(), "Error.wav");
  EXPECT_FALSE(sound.isLooping());

  sound.stop();
  EXPECT_TRUE(sound.source().isEmpty());

  sound.play(kFailSound, true);
  sound.play("Missing.wav", true);
  EXPECT_TRUE(sound.source().isEmpty()) << "a missing file replaces the sound with silence";
  sound.play("make_sounds.py", false);
  EXPECT_TRUE(sound.source().isEmpty()) << "so does a file that holds no sound";
}

TEST(QtSoundDirectories, PlaysTheShippedSoundWhenTheWorkingDirectoryHasNone) {
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
  QtSound sound({std::filesystem::path(TINTRA_SOUNDS_DIR)});
  sound.play(kFailSound, false);
  QDir::setCurrent(previous);
  EXPECT_EQ(sound.source(), QDir(QStringLiteral(TINTRA_SOUNDS_DIR)).absoluteFilePath("Fail.wav"));
}

TEST(PcmStream, PlaysOnceToTheEndOrWrapsAroundWhenLooping) {
  PcmStream once("abcde", false);
  EXPECT_EQ(once.read(3), "abc");
  EXPECT_EQ(once.bytesAvailable(), 2);
  EXPECT_EQ(once.read(8), "de");
  EXPECT_EQ(once.read(8), "") << "the output runs dry and goes idle";

  PcmStream looping("abcde", true);
  EXPECT_EQ(looping.read(12), "abcdeabcdeab");
  EXPECT_EQ(looping.read(4), "cdea");

  PcmStream empty("", true);
  EXPECT_EQ(empty.read(4), "") << "nothing to loop over ends at once";
}

}  // namespace
}  // namespace tintra
