/*
 * Checks two text helpers with table-driven cases. CodePageText turns raw device bytes into UTF-8
 * by mapping each byte to the code point of the same value, stopping at the first zero byte.
 * PrintableText takes UTF-8 and puts a question mark in place of each control character and each
 * byte that does not form valid UTF-8.
 */
#include "platform/device_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintra {
namespace {

TEST(DeviceText, CodePageTextReadsLatin1UpToTheFirstNul) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"ascii", {'K', '-', '1', '0'}, "K-10"},
      {"latin-1 letters", {'B', 0xFC, 'r', 'o', ' ', 0xC9, 't', 0xE9}, "B\u00FCro \u00C9t\u00E9"},
      {"top of the page", {0xA0, 0xFF}, "\u00A0\u00FF"},
      {"ends at a nul", {'A', 0, 'B'}, "A"},
      {"empty", {}, ""},
      {"control bytes pass through", {0x1B, '[', '2', 'J', 0x85}, "\x1B[2J\u0085"},
  };
  // Control bytes are not filtered here: 0x1B stays as it is and 0x85 becomes the two-byte UTF-8
  // form of U+0085. Only PrintableText replaces them.
  for (const Case& c : cases) EXPECT_EQ(CodePageText(c.bytes), c.expected) << c.name;
}

TEST(DeviceText, PrintableTextReplacesControlsAndBrokenUtf8) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plain", "ZNK24-OX3 V2.14", "ZNK24-OX3 V2.14"},
      {"latin-1 and beyond kept", "B\u00FCro \u0394uv \u00A0\u00FF",
       "B\u00FCro \u0394uv \u00A0\u00FF"},
      {"escape sequence", "V1\x1B]0;owned\x07", "V1?]0;owned?"},
      {"forged log line", "V1\r\nFAKE:injected line", "V1??FAKE:injected line"},
      {"tab, delete and nul",
       std::string("a\tb\x7F"
                   "c\0d",
                   7),
       "a?b?c?d"},
      {"c1 controls", "\u0085\u009B2J", "??2J"},
      {"stray continuation byte", "a\x80z", "a?z"},
      {"cut-off sequence", "a\xC3", "a?"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
  };
  // Malformed UTF-8 is replaced byte by byte, so the two-byte overlong slash gives two question
  // marks and the three-byte surrogate gives three. A valid character such as U+0394 is kept as
  // one character, and the C1 control U+0085 becomes a single question mark even though it takes
  // two bytes.
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace tintra
