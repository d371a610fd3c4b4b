// The whole colour-space calibration of one standard (4913 nodes) on the simulated bench and the
// virtual clock: real and CPU time of the run, and CPU per reading (simulator included).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "calibration/color_space_bench.h"

namespace tintra {
namespace {

void ColorSpaceRun(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tintra-lut-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const auto standard = static_cast<int>(state.range(0));
  int readings = 0;
  for (auto _ : state) {
    ColorSpaceBench bench(pattern, static_cast<std::uint8_t>(1u << standard));
    if (!bench.run(Millis{1000} * 3600 * 1000) || bench.failures != 0)
      state.SkipWithError("the run did not complete");
    readings += bench.readings;
  }
  state.counters["readings"] = readings;
  state.counters["per_reading"] =
      benchmark::Counter(readings, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(pattern);
}
BENCHMARK(ColorSpaceRun)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintra
