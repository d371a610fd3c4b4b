/*
 * Parses a RIFF/WAVE image by walking its chunks from offset 12. A format chunk fills the format
 * fields through readFormat, and the first data chunk after it supplies the samples and ends the
 * walk. ReadPcmWave checks the file's size before reading the whole file into ParsePcmWave.
 */
#include "platform/pcm_wave.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tintra {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Reads the unsigned value of `width` bytes at `at`, least significant first: bytes 44 AC 00 00
// give 0xAC44 = 44100. Callers check that the bytes exist.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

std::optional<PcmWave::Encoding> encodingOf(std::uint16_t tag, int bits) {
  if (tag == kFormatPcm && bits == 8) return PcmWave::Encoding::UnsignedInt;
  if (tag == kFormatPcm && (bits == 16 || bits == 32)) return PcmWave::Encoding::SignedInt;
  if (tag == kFormatFloat && bits == 32) return PcmWave::Encoding::Float;
  return std::nullopt;
}

// Fills the format fields from a "fmt " chunk body; false when it describes no playable PCM.
bool readFormat(std::string_view body, PcmWave& wave) {
  if (body.size() < 16) return false;
  auto tag = static_cast<std::uint16_t>(littleEndian(body, 0, 2));
  wave.channels = static_cast<int>(littleEndian(body, 2, 2));
  wave.sampleRate = static_cast<int>(littleEndian(body, 4, 4));
  const auto blockAlign = littleEndian(body, 12, 2);
  wave.bitsPerSample = static_cast<int>(littleEndian(body, 14, 2));
  // The extensible format names the real encoding in the first two bytes of its sub-format.
  if (tag == kFormatExtensible) {
    if (body.size() < 26) return false;
    tag = static_cast<std::uint16_t>(littleEndian(body, 24, 2));
  }
  const auto encoding = encodingOf(tag, wave.bitsPerSample);
  // Block align must equal one frame: 2 channels of 16 bits give 4. Fields already written into
  // `wave` before a refusal are dropped by the caller.
  if (!encoding || wave.channels < 1 || wave.channels > 8 || wave.sampleRate < 1 ||
      wave.sampleRate > 384'000 ||
      blockAlign != static_cast<std::uint32_t>(wave.channels * wave.bitsPerSample / 8))
    return false;
  wave.encoding = *encoding;
  return true;
}

}  // namespace

std::optional<PcmWave> ParsePcmWave(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return std::nullopt;
  PcmWave wave;
  bool haveFormat = false;
  std::size_t at = 12;
  while (bytes.size() - at >= 8) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t declared = littleEndian(bytes, at + 4, 4);
    at += 8;
    // A declared size that runs past the end is clipped to what remains, which lets a cut-short
    // data chunk keep its bytes.
    const std::string_view body = bytes.substr(at, std::min(declared, bytes.size() - at));
    if (id == "fmt ") {
      if (!readFormat(body, wave)) return std::nullopt;
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return std::nullopt;
      const std::size_t frameBytes =
          static_cast<std::size_t>(wave.channels * wave.bitsPerSample / 8);
      // frameBytes is at least 1, because readFormat accepts only 8, 16 or 32 bits with one
      // channel or more. A stereo 16-bit body of 10 bytes keeps 8.
      wave.samples.assign(body.substr(0, body.size() - body.size() % frameBytes));
      if (wave.samples.empty()) return std::nullopt;
      return wave;
    }
    // Chunks are padded to an even length.
    const std::size_t skip = declared + (declared & 1u);
    // A chunk claiming more than what remains ends the walk; with no data chunk seen, the result
    // is nothing.
    if (skip > bytes.size() - at) break;
    at += skip;
  }
  return std::nullopt;
}

std::optional<PcmWave> ReadPcmWave(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // A file whose size cannot be read, or one above maxBytes (32 MiB by default), is refused before
  // any byte is read.
  if (error || size > maxBytes) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return ParsePcmWave(bytes);
}

}  // namespace tintra
