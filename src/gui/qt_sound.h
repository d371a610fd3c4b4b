// Sound playback of the desktop program with Qt Multimedia.
#pragma once

#include <QSoundEffect>

#include "platform/sound.h"

namespace tintra {

class QtSound final : public Sound {
 public:
  // `file` is looked up relative to the working directory current at the call.
  void play(const std::string& file, bool loop) override;
  void stop() override;

  // What plays or was last played: an empty URL after a missing file or a stop.
  QUrl source() const { return effect_.source(); }
  bool isLooping() const { return effect_.loopCount() == QSoundEffect::Infinite; }

 private:
  QSoundEffect effect_;
};

}  // namespace tintra
