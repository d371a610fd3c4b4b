// Cost per call of the colorimetry that runs on every meter reading.
#include <benchmark/benchmark.h>

#include <array>

#include "color/chromaticity.h"
#include "color/colorimetric_data.h"
#include "color/colorimetry.h"
#include "color/locus_cct_search.h"

namespace tintra {
namespace {

// Readings round typical targets: 3200 K, the video white, 9300 K, and a point off the locus.
constexpr std::array<std::array<double, 3>, 4> kReadings{{
    {112.4, 100.0, 39.1},
    {95.08, 100.0, 108.9},
    {92.6, 100.0, 148.2},
    {50.0, 100.0, 16.7},
}};

void BM_ComputeColorimetry(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& xyz = kReadings[i++ % kReadings.size()];
    benchmark::DoNotOptimize(ComputeColorimetry(xyz[0], xyz[1], xyz[2]));
  }
}
BENCHMARK(BM_ComputeColorimetry);

void BM_LocusCctSearch(benchmark::State& state) {
  const UcsCoordinates ucs = ChromaticityToUcs(kVideoWhite);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LocusCctSearch(ucs.u, ucs.v, kLocusDeltaUvLimit));
  }
}
BENCHMARK(BM_LocusCctSearch);

}  // namespace
}  // namespace tintra
