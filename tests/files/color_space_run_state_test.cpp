#include <gtest/gtest.h>

#include "files/color_space_run_state.h"

namespace tintra {
namespace {

ColorSpaceRunState sample() {
  return {"OX3 %1\x01", 0b100101, 400, 2.35, 2, {{0, 0, 0}, {255, 12, 7}, {30, 40, 50}}};
}

TEST(ColorSpaceRunStateFile, WritesEveryFieldAndReadsItBack) {
  const std::string text = FormatRunState(sample());
  EXPECT_EQ(text,
            "-Color Space Calibration State-\r\n"
            "Monitor=OX3%20%251%01\r\n"
            "Spaces=37\r\nLuminance=400\r\nGamma=2.35\r\nStandard=2\r\nNodes=3\r\n"
            "0 0 0\r\n255 12 7\r\n30 40 50\r\nChecksum=155141F8\r\nEnd\r\n");
  const RunStateRead read = ReadRunState(text);
  ASSERT_TRUE(read.state) << read.problem;
  EXPECT_EQ(*read.state, sample());
  EXPECT_EQ(read.state->nextNode(), 3);

  ColorSpaceRunState fresh = sample();
  fresh.entries.clear();  // a run about to begin its next standard at node 0
  EXPECT_EQ(ReadRunState(FormatRunState(fresh)).state, fresh);
}

// The file as another system's line ends leave it: LF alone.
std::string withLfLineEnds(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(ColorSpaceRunStateFile, RefusesWhatItCannotContinueFrom) {
  const std::string head = "-Color Space Calibration State-\nMonitor=A\nSpaces=1\nLuminance=120\n";
  const std::string good = withLfLineEnds(FormatRunState({"A", 1, 120, 2.2, 0, {{1, 2, 3}}}));
  ASSERT_EQ(good.substr(0, head.size()), head);
  ASSERT_TRUE(ReadRunState(good).state) << ReadRunState(good).problem;
  const std::string checksum = good.substr(good.find("Checksum="));
  // Edited by hand: an entry changed, or a node made up, under the checksum it was saved with.
  std::string edited = good;
  edited.replace(edited.find("1 2 3"), 5, "1 2 4");
  const std::string madeUp = head + "Gamma=2.2\nStandard=0\nNodes=2\n1 2 3\n1 2 3\n" + checksum;
  const std::pair<std::string, const char*> cases[] = {
      {"", "It is not the state of a colour-space calibration."},
      {"-Color Space Calibration State-\nMonitor=%4\n", "It names no monitor."},
      {"-Color Space Calibration State-\nMonitor=A\nSpaces=64\n", "It names no colour spaces."},
      {head.substr(0, head.size() - 4) + "0\n", "It has no target luminance."},
      {head + "Gamma=abc\n", "It has no target gamma."},
      {head + "Gamma=2.2\nStandard=1\n", "Its colour space is not one of those it names."},
      {head + "Gamma=2.2\nStandard=0\nNodes=4913\n", "It does not say how many nodes are done."},
      {head + "Gamma=2.2\nStandard=0\nNodes=2\n1 2 3\n", "It is cut short."},
      {head + "Gamma=2.2\nStandard=0\nNodes=1\n1 2 3\n", "It is cut short."},
      {head + "Gamma=2.2\nStandard=0\nNodes=1\n1 2 256\nEnd\n",
       "Line 8: an entry needs three codes from 0 to 255."},
      {head + "Gamma=2.2\nStandard=0\nNodes=1\n1 2\nEnd\n",
       "Line 8: an entry needs three codes from 0 to 255."},
      {std::string("-Color Space Calibration State-\0", 32), "It is not a text file."},
      {head + "Gamma=2.2\nStandard=0\nNodes=1\n1 2 3\nEnd\n", "It has no checksum."},
      {head + "Gamma=2.2\nStandard=0\nNodes=1\n1 2 3\nChecksum=1234\nEnd\n",
       "Its checksum does not match its contents: it was changed after it was saved."},
      {edited, "Its checksum does not match its contents: it was changed after it was saved."},
      {madeUp, "Its checksum does not match its contents: it was changed after it was saved."},
  };
  for (const auto& [text, problem] : cases) {
    const RunStateRead read = ReadRunState(text);
    EXPECT_FALSE(read.state) << text;
    EXPECT_EQ(read.problem, problem) << text;
  }
}

}  // namespace
}  // namespace tintra
