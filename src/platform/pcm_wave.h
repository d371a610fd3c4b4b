// Reading uncompressed .wav files into their sample bytes, for the desktop program's sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tintra {

struct PcmWave {
  enum class Encoding { UnsignedInt, SignedInt, Float };
  Encoding encoding = Encoding::SignedInt;
  int channels = 0;
  int sampleRate = 0;     // frames per second
  int bitsPerSample = 0;  // 8 (unsigned), 16 or 32 (signed) or 32 (float)
  std::string samples;    // interleaved frames, little-endian, whole frames only
};

// The samples of a RIFF/WAVE file held in `bytes`: PCM 8/16/32-bit or 32-bit float, plain or in
// the extensible format. A data chunk cut short keeps the whole frames it holds. Anything else
// (another encoding, no format or data chunk, inconsistent fields) gives nothing.
std::optional<PcmWave> ParsePcmWave(std::string_view bytes);

// The same from a file; nothing when it cannot be read or is larger than `maxBytes`.
std::optional<PcmWave> ReadPcmWave(const std::filesystem::path& path,
                                   std::uintmax_t maxBytes = 32u << 20);

}  // namespace tintra
