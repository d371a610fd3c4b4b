// Sound playback: a .wav file played asynchronously, once or looping, and stopped.
#pragma once

#include <string>
#include <vector>

namespace tintra {

// The program's three sounds: an operator's own in the working directory, else those it ships with.
inline constexpr const char* kSuccessSound = "Success.wav";
inline constexpr const char* kFailSound = "Fail.wav";
inline constexpr const char* kErrorSound = "Error.wav";

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts `file` and returns at once; a new sound replaces the one playing. A missing file is
  // silent.
  virtual void play(const std::string& file, bool loop) = 0;
  virtual void stop() = 0;
};

// Remembers what was asked of it; for tests and the terminal front end.
class RecordingSound final : public Sound {
 public:
  struct Event {
    std::string file;  // empty for a stop
    bool loop = false;
    bool operator==(const Event&) const = default;
  };
  void play(const std::string& file, bool loop) override { events.push_back({file, loop}); }
  void stop() override { events.push_back({}); }
  std::vector<Event> events;
};

}  // namespace tintra
