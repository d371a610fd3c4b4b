// The temperatures of the Planckian-locus nodes that the locus CCT search interpolates between.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tintra {

inline constexpr std::size_t kLocusNodeCount = 289;

// Dense where readings fall (1 K steps round the 6500 K video white), sparse towards infinite
// temperature, where the locus hardly moves.
constexpr std::array<std::int64_t, kLocusNodeCount> LocusNodeTemperatures() {
  struct Run {
    std::int64_t first;
    std::int64_t last;
    std::int64_t step;
  };
  constexpr Run kRuns[] = {
      {1000, 6500, 100},       {6501, 6510, 1},         {6600, 10000, 100},
      {10200, 20000, 200},     {20500, 50000, 500},     {51000, 100000, 1000},
      {120000, 200000, 20000}, {250000, 500000, 50000}, {600000, 1000000, 100000},
  };
  constexpr std::int64_t kFarNodes[] = {2'000'000,   4'000'000,   7'000'000,   10'000'000,
                                        20'000'000,  40'000'000,  70'000'000,  100'000'000,
                                        200'000'000, 400'000'000, 700'000'000, 1'000'000'000};
  std::array<std::int64_t, kLocusNodeCount> temperatures{};
  std::size_t n = 0;
  for (const Run& run : kRuns) {
    for (std::int64_t t = run.first; t <= run.last; t += run.step) temperatures.at(n++) = t;
  }
  for (std::int64_t t : kFarNodes) temperatures.at(n++) = t;
  // Evaluated at compile time, where a throw (or an .at() past the end) fails the build.
  if (n != kLocusNodeCount) throw "locus node schedule does not fill the table";
  return temperatures;
}

}  // namespace tintra
