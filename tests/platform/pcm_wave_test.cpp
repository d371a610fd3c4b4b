/*
 * Checks the WAVE parser on files built in memory. Small helpers write little-endian integers, pad
 * each chunk to an even length, lay out a format chunk and wrap the chunks in a RIFF header. Tests
 * cover the accepted encodings, a truncated data chunk and a table of inputs that must be refused.
 * The sound files in TINTRA_SOUNDS_DIR are read through ReadPcmWave, with and without a size
 * limit.
 */
#include "platform/pcm_wave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tintra {
namespace {

// Writes the lowest width bytes of value, least significant first; for example, le(22050, 2) gives
// 0x22 then 0x56.
std::string le(std::uint32_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Emits the id, a 32-bit length and the body, then one zero pad byte when the body length is odd.
// The length counts the body only, so the 3-byte list chunk takes 4 bytes in the file.
std::string chunk(const std::string& id, const std::string& body) {
  return id + le(static_cast<std::uint32_t>(body.size()), 4) + body +
         std::string(body.size() % 2, '\0');
}

// Emits 16 bytes: format tag, channels, sample rate, byte rate, block align and bits per sample.
// By default block align is channels * bits / 8, so format(1, 2, 22050, 16) has a block align of 4
// and a byte rate of 88200. Passing blockAlign lets a test put in a wrong value.
std::string format(int tag, int channels, int rate, int bits, int blockAlign = -1) {
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  return le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) + le(blockAlign, 2) +
         le(bits, 2);
}

// The RIFF size counts the 4-byte WAVE tag plus all the chunks after it.
std::string riff(const std::string& chunks) {
  return "RIFF" + le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

TEST(PcmWave, ReadsTheFormatsASoundCardPlays) {
  const std::string frames("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  // An extensible format: the 16 basic bytes with tag 0xFFFE, then an extension size of 22, 16
  // valid bits, a channel mask of 3, and a subformat that begins with 1 followed by 14 filler
  // bytes. Because the tag alone does not name an encoding, the expected signed-integer result has
  // to come from the subformat.
  const std::string extensible = format(0xFFFE, 2, 48000, 16) + le(22, 2) + le(16, 2) + le(3, 4) +
                                 le(1, 2) + std::string(14, 'g');
  const struct {
    const char* name;
    std::string fmt;
    PcmWave::Encoding encoding;
    int channels, rate, bits;
  } cases[] = {
      {"8-bit mono", format(1, 1, 8000, 8), PcmWave::Encoding::UnsignedInt, 1, 8000, 8},
      {"16-bit mono", format(1, 1, 22050, 16), PcmWave::Encoding::SignedInt, 1, 22050, 16},
      {"32-bit float stereo", format(3, 2, 44100, 32), PcmWave::Encoding::Float, 2, 44100, 32},
      {"extensible 16-bit stereo", extensible, PcmWave::Encoding::SignedInt, 2, 48000, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A list chunk before the data, with an odd length, is skipped with its pad byte.
    const auto wave =
        ParsePcmWave(riff(chunk("fmt ", c.fmt) + chunk("LIST", "abc") + chunk("data", frames)));
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->encoding, c.encoding);
    EXPECT_EQ(wave->channels, c.channels);
    EXPECT_EQ(wave->sampleRate, c.rate);
    EXPECT_EQ(wave->bitsPerSample, c.bits);
    EXPECT_EQ(wave->samples, frames);
  }
}

TEST(PcmWave, ACutDataChunkKeepsItsWholeFrames) {
  // Declares 8 bytes of 16-bit stereo but holds 7: one whole frame of 4 bytes remains.
  const std::string file = riff(chunk("fmt ", format(1, 2, 22050, 16))) + "data" + le(8, 4) +
                           std::string("\x01\x02\x03\x04\x05\x06\x07", 7);
  const auto wave = ParsePcmWave(file);
  ASSERT_TRUE(wave.has_value());
  // The declared 8 bytes are cut to the 7 present, and then to a multiple of the 4-byte block: 7
  // becomes 4.
  EXPECT_EQ(wave->samples, std::string("\x01\x02\x03\x04", 4));
}

// Each case breaks one thing a playable file needs: the RIFF and WAVE tags, a fmt chunk and a
// non-empty data chunk, a format of at least 16 bytes, an encoding and bit depth from those
// accepted above, non-zero channels and rate, a consistent block align, and chunk sizes that stay
// within the file.
TEST(PcmWave, RefusesWhatItCannotPlay) {
  const std::string data = chunk("data", std::string(4, '\0'));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not RIFF", "RIFX" + le(4, 4) + "WAVE"},
      {"not WAVE", riff("").replace(8, 4, "AVI ")},
      {"no format", riff(data)},
      {"no data", riff(chunk("fmt ", format(1, 1, 22050, 16)))},
      {"empty data", riff(chunk("fmt ", format(1, 1, 22050, 16)) + chunk("data", ""))},
      {"short format", riff(chunk("fmt ", format(1, 1, 22050, 16).substr(0, 14)) + data)},
      {"compressed", riff(chunk("fmt ", format(2, 1, 22050, 4)) + data)},
      {"24-bit", riff(chunk("fmt ", format(1, 1, 22050, 24)) + data)},
      {"no channels", riff(chunk("fmt ", format(1, 0, 22050, 16)) + data)},
      {"no rate", riff(chunk("fmt ", format(1, 1, 0, 16)) + data)},
      {"block size wrong", riff(chunk("fmt ", format(1, 2, 22050, 16, 3)) + data)},
      {"chunk past the end", riff("fmt " + le(0xFFFFFFF0u, 4) + format(1, 1, 22050, 16))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParsePcmWave(c.bytes).has_value());
  }
}

TEST(PcmWave, ShippedSoundsAreReadable) {
  for (const char* file : {"Success.wav", "Fail.wav", "Error.wav"}) {
    SCOPED_TRACE(file);
    const auto wave = ReadPcmWave(std::filesystem::path(TINTRA_SOUNDS_DIR) / file);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->sampleRate, 22050);
    EXPECT_GT(wave->samples.size(), 22050u / 2) << "at least a quarter of a second";
  }
  EXPECT_FALSE(ReadPcmWave(std::filesystem::path(TINTRA_SOUNDS_DIR) / "Missing.wav"));
  // The second argument is a byte limit; Success.wav is larger than 100 bytes, so this read gives
  // nothing.
  EXPECT_FALSE(ReadPcmWave(std::filesystem::path(TINTRA_SOUNDS_DIR) / "Success.wav", 100))
      << "larger than allowed";
}

}  // namespace
}  // namespace tintra
