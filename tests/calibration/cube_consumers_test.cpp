// The final tables are read by real consumers: ffmpeg's lut3d filter and OpenColorIO. Both must
// accept the file as written (header lines ending in CR CR LF) and map colours as the table says.
#include <gtest/gtest.h>

#include <vector>

#include "calibration/color_space_lut.h"
#include "platform/log_sink.h"
#include "support/cube_consumers.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

// A table that swaps channels and bends them, so that a reader with the axes or the node order
// wrong, or one that skipped a line, gives other colours.
LutTriple probeEntry(int r, int g, int b) {
  return {NodeCode(g) * NodeCode(g) / 255, 255 - NodeCode(b), (NodeCode(r) + NodeCode(b)) / 2};
}

ColorSpaceLut probeLut() {
  ColorSpaceLut lut{};
  for (int b = 0; b < kCubeSize; ++b)
    for (int g = 0; g < kCubeSize; ++g)
      for (int r = 0; r < kCubeSize; ++r)
        lut[static_cast<std::size_t>(NodeNumber(r, g, b))] = probeEntry(r, g, b);
  return lut;
}

CubeRgb entryAt(int r, int g, int b) {
  const LutTriple e = probeEntry(r, g, b);
  return {e[0] / 255.0, e[1] / 255.0, e[2] / 255.0};
}

struct Probe {
  CubeRgb input;
  CubeRgb expected;
};

// Node inputs map to their entries; a point halfway between two red nodes to their mean.
std::vector<Probe> probes() {
  std::vector<Probe> list;
  const int nodes[][3] = {{0, 0, 0}, {16, 0, 0}, {0, 16, 0}, {0, 0, 16}, {5, 9, 12}, {16, 16, 16}};
  for (const auto& n : nodes)
    list.push_back({{n[0] / 16.0, n[1] / 16.0, n[2] / 16.0}, entryAt(n[0], n[1], n[2])});
  CubeRgb mean{};
  for (int c = 0; c < 3; ++c) mean[c] = (entryAt(2, 7, 3)[c] + entryAt(3, 7, 3)[c]) / 2.0;
  list.push_back({{2.5 / 16.0, 7 / 16.0, 3 / 16.0}, mean});
  return list;
}

class CubeConsumers : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingLog log;
    ASSERT_TRUE(WriteCubeFile(dir.path() / "BT709.cube", probeLut(), kCubeEntries, log));
  }
  TempDirectory dir;
  CubeConsumer consumer{dir.path(), "BT709.cube"};
};

TEST_F(CubeConsumers, FfmpegLut3dMapsColoursAsTheTableSays) {
  const auto cases = probes();
  std::vector<CubeRgb> inputs;
  for (const auto& probe : cases) inputs.push_back(probe.input);
  const auto outputs = consumer.ffmpeg(inputs);
  ASSERT_TRUE(outputs) << consumer.errors();
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR((*outputs)[i][c], cases[i].expected[c], 2e-6)
          << "probe " << i << " channel " << c;
}

TEST_F(CubeConsumers, OpenColorIoMapsColoursAsTheTableSays) {
  for (const auto& probe : probes()) {
    const auto output = consumer.openColorIo(probe.input);
    ASSERT_TRUE(output) << consumer.errors();
    // ociochecklut prints six significant digits.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR((*output)[c], probe.expected[c], 1e-5) << c;
  }
}

}  // namespace
}  // namespace tintra
