// Cost of writing one whole 17×17×17 table, as the colour-space calibration does after each plane
// and at its end (formatting, the write aside, fsync and the rename).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "files/cube_file_writer.h"
#include "platform/log_sink.h"

namespace tintra {
namespace {

class NoLog final : public LogSink {
 public:
  void LogLine(int, std::string_view) override {}
};

std::vector<CubeEntry> identityTable() {
  std::vector<CubeEntry> entries;
  entries.reserve(kCubeEntries);
  for (int b = 0; b < kCubeSize; ++b)
    for (int g = 0; g < kCubeSize; ++g)
      for (int r = 0; r < kCubeSize; ++r)
        entries.push_back({r * 255.0 / 16, g * 255.0 / 16, b * 255.0 / 16});
  return entries;
}

void BM_CubeFileWrite(benchmark::State& state) {
  const auto entries = identityTable();
  const auto dir = std::filesystem::temp_directory_path() / "tintra-cube-benchmark";
  std::filesystem::create_directories(dir);
  NoLog log;
  for (auto _ : state) benchmark::DoNotOptimize(WriteCubeFile(dir / "BT709.cube", entries, log));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CubeFileWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintra
