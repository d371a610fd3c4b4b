#include "gui/qt_sound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSoundEffect>
#include <QTest>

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
  EXPECT_EQ(sound.source(), QUrl::fromLocalFile(QDir::current().absoluteFilePath("Success.wav")));
  EXPECT_TRUE(sound.isLooping());

  sound.play(kErrorSound, false);
  EXPECT_EQ(sound.source().fileName(), "Error.wav");
  EXPECT_FALSE(sound.isLooping());

  sound.stop();
  EXPECT_TRUE(sound.source().isEmpty());

  sound.play(kFailSound, true);
  sound.play("Missing.wav", true);
  EXPECT_TRUE(sound.source().isEmpty()) << "a missing file replaces the sound with silence";
  sound.stop();
}

TEST_F(QtSoundTest, ShippedSoundsLoad) {
  for (const char* file : {kSuccessSound, kFailSound, kErrorSound}) {
    SCOPED_TRACE(file);
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(file)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect.status() != QSoundEffect::Loading; }, 3000));
    EXPECT_EQ(effect.status(), QSoundEffect::Ready);
  }
}

}  // namespace
}  // namespace tintra
