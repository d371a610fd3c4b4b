// Sound playback of the desktop program: the .wav file is read here and streamed to the default
// audio output. Qt's sound-effect class is not used: its shared sample cache can dead-lock at
// program exit while a file is still loading.
#pragma once

#include <QAudioSink>
#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/sound.h"

namespace tintra {

class PcmStream;

class QtSound final : public Sound {
 public:
  // `soundDirectories` are looked in for a sound that is not in the working directory.
  explicit QtSound(std::vector<std::filesystem::path> soundDirectories = {});
  ~QtSound() override;
  QtSound(const QtSound&) = delete;
  QtSound& operator=(const QtSound&) = delete;

  // `file` is looked up relative to the working directory current at the call, then in the sound
  // directories.
  void play(const std::string& file, bool loop) override;
  void stop() override;

  // The absolute path of what plays: empty after a missing or unreadable file, a stop, or the end
  // of a sound played once. Without an audio output the sound plays silently.
  QString source() const { return source_; }
  bool isLooping() const { return !source_.isEmpty() && loop_; }

 private:
  void onStateChanged(QAudio::State state);

  std::vector<std::filesystem::path> soundDirectories_;
  std::unique_ptr<QAudioSink> sink_;
  std::unique_ptr<PcmStream> stream_;
  QString source_;
  bool loop_ = false;
};

}  // namespace tintra
