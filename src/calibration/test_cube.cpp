#include "calibration/test_cube.h"

namespace tintra {
namespace {

// Corner colours in panel codes, indexed [r corner][g corner][b corner] (0 at index 0, 1 at 16).
constexpr CubeEntry kCorners[2][2][2] = {
    {{{0, 0, 0}, {0, 0, 233}}, {{100, 254, 0}, {100, 235, 215}}},
    {{{230, 50, 0}, {220, 60, 240}}, {{230, 255, 0}, {230, 255, 233}}},
};

}  // namespace

std::vector<CubeEntry> TestCubeEntries() {
  std::vector<CubeEntry> entries;
  entries.reserve(kCubeEntries);
  const double last = kCubeSize - 1;
  for (int b = 0; b < kCubeSize; ++b) {
    for (int g = 0; g < kCubeSize; ++g) {
      for (int r = 0; r < kCubeSize; ++r) {
        const double weight[3][2] = {
            {1.0 - r / last, r / last}, {1.0 - g / last, g / last}, {1.0 - b / last, b / last}};
        CubeEntry entry{};
        for (int cr = 0; cr < 2; ++cr)
          for (int cg = 0; cg < 2; ++cg)
            for (int cb = 0; cb < 2; ++cb)
              for (int channel = 0; channel < 3; ++channel)
                entry[channel] +=
                    weight[0][cr] * weight[1][cg] * weight[2][cb] * kCorners[cr][cg][cb][channel];
        entries.push_back(entry);
      }
    }
  }
  return entries;
}

bool CreateTestCube(const std::filesystem::path& folder, LogSink& log) {
  return WriteCubeFile(folder / kTestCubeName, TestCubeEntries(), log);
}

}  // namespace tintra
