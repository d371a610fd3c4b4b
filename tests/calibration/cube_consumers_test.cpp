// The final tables are read by real consumers: ffmpeg's lut3d filter and OpenColorIO. Both must
// accept the file as written (header lines ending in CR CR LF) and map colours as the table says.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calibration/color_space_lut.h"
#include "platform/log_sink.h"
#include "support/temp_directory.h"

namespace tintra {
namespace {

using Rgb = std::array<double, 3>;  // normalised 0–1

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

Rgb entryAt(int r, int g, int b) {
  const LutTriple e = probeEntry(r, g, b);
  return {e[0] / 255.0, e[1] / 255.0, e[2] / 255.0};
}

struct Probe {
  Rgb input;
  Rgb expected;
};

// Node inputs map to their entries; a point halfway between two red nodes to their mean.
std::vector<Probe> probes() {
  std::vector<Probe> list;
  const int nodes[][3] = {{0, 0, 0}, {16, 0, 0}, {0, 16, 0}, {0, 0, 16}, {5, 9, 12}, {16, 16, 16}};
  for (const auto& n : nodes)
    list.push_back({{n[0] / 16.0, n[1] / 16.0, n[2] / 16.0}, entryAt(n[0], n[1], n[2])});
  Rgb mean{};
  for (int c = 0; c < 3; ++c) mean[c] = (entryAt(2, 7, 3)[c] + entryAt(3, 7, 3)[c]) / 2.0;
  list.push_back({{2.5 / 16.0, 7 / 16.0, 3 / 16.0}, mean});
  return list;
}

// 32-bit float planes in ffmpeg's gbrpf32le order: green, blue, red.
std::string planarFloats(const std::vector<Rgb>& pixels) {
  std::string bytes;
  for (const int channel : {1, 2, 0}) {
    for (const Rgb& pixel : pixels) {
      const auto value = static_cast<float>(pixel[channel]);
      bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
  }
  return bytes;
}

std::vector<Rgb> fromPlanarFloats(const std::string& bytes, std::size_t count) {
  std::vector<Rgb> pixels(count);
  if (bytes.size() != count * 3 * sizeof(float)) return {};
  std::size_t offset = 0;
  for (const int channel : {1, 2, 0}) {
    for (Rgb& pixel : pixels) {
      float value = 0;
      std::memcpy(&value, bytes.data() + offset, sizeof value);
      pixel[channel] = value;
      offset += sizeof value;
    }
  }
  return pixels;
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

class CubeConsumers : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingLog log;
    ASSERT_TRUE(WriteCubeFile(dir.path() / "BT709.cube", probeLut(), kCubeEntries, log));
  }
  std::string run(const std::string& command) {
    return "cd '" + dir.path().string() + "' && " + command + " 2>consumer-errors.txt";
  }
  std::string errors() { return readBytes(dir.path() / "consumer-errors.txt"); }

  TempDirectory dir;
};

TEST_F(CubeConsumers, FfmpegLut3dMapsColoursAsTheTableSays) {
  const auto cases = probes();
  std::vector<Rgb> inputs;
  for (const auto& probe : cases) inputs.push_back(probe.input);
  std::ofstream(dir.path() / "in.raw", std::ios::binary) << planarFloats(inputs);

  const std::string command =
      "ffmpeg -nostdin -hide_banner -loglevel error -f rawvideo -pixel_format gbrpf32le "
      "-video_size " +
      std::to_string(inputs.size()) +
      "x1 -i in.raw "
      "-vf lut3d=file=BT709.cube:interp=trilinear -f rawvideo -pix_fmt gbrpf32le -y out.raw";
  ASSERT_EQ(std::system(run(command).c_str()), 0) << errors();
  const auto outputs = fromPlanarFloats(readBytes(dir.path() / "out.raw"), inputs.size());
  ASSERT_EQ(outputs.size(), cases.size()) << errors();
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(outputs[i][c], cases[i].expected[c], 2e-6) << "probe " << i << " channel " << c;
}

TEST_F(CubeConsumers, OpenColorIoMapsColoursAsTheTableSays) {
  for (const auto& probe : probes()) {
    char arguments[96];
    std::snprintf(arguments, sizeof arguments, " %.9g %.9g %.9g", probe.input[0], probe.input[1],
                  probe.input[2]);
    const std::string command =
        run(std::string("ociochecklut BT709.cube") + arguments + " >consumer-output.txt");
    ASSERT_EQ(std::system(command.c_str()), 0) << errors();
    Rgb output{-1, -1, -1};
    std::ifstream(dir.path() / "consumer-output.txt") >> output[0] >> output[1] >> output[2];
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(output[c], probe.expected[c], 1e-5) << arguments << " channel " << c;
  }
}

}  // namespace
}  // namespace tintra
