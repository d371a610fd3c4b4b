#include "calibration/color_space_lut.h"

#include <algorithm>
#include <vector>

namespace tintra {
namespace {

constexpr int kDarkCornerLast = 3;  // the corner nodes are those with every index at most 3
constexpr int kDarkCornerRamp = 4;  // the ramps end at node (4, 4, 4)

}  // namespace

void FillDarkCorner(ColorSpaceLut& lut, const LutTriple& node444) {
  for (int b = 0; b <= kDarkCornerLast; ++b) {
    for (int g = 0; g <= kDarkCornerLast; ++g) {
      for (int r = 0; r <= kDarkCornerLast; ++r) {
        lut[static_cast<std::size_t>(NodeNumber(r, g, b))] = {
            node444[0] * r / kDarkCornerRamp,
            node444[1] * g / kDarkCornerRamp,
            node444[2] * b / kDarkCornerRamp,
        };
      }
    }
  }
}

std::string LutBaseName(ColorStandard standard) {
  switch (standard) {
    case ColorStandard::Bt709:
      return "BT709";
    case ColorStandard::SmpteC:
      return "SMPTE";
    case ColorStandard::Ebu:
      return "EBU";
    case ColorStandard::Ntsc:
      return "NTSC";
    case ColorStandard::DCinema:
      return "D_CINEMA";
    case ColorStandard::Bt2020:
      return "BT2020";
  }
  return {};
}

std::string ColorSpaceFileName(ColorSpaceId space) {
  const auto standard = StandardOf(space);
  return standard ? LutBaseName(*standard) : std::string(ColorSpaceName(space));
}

bool WriteCubeFile(const std::filesystem::path& path, const ColorSpaceLut& lut, int entryCount,
                   LogSink& log) {
  const auto count = static_cast<std::size_t>(std::clamp(entryCount, 0, kCubeEntries));
  std::vector<CubeEntry> entries(count);
  std::transform(lut.begin(), lut.begin() + static_cast<std::ptrdiff_t>(count), entries.begin(),
                 [](const LutTriple& t) {
                   return CubeEntry{static_cast<double>(t[0]), static_cast<double>(t[1]),
                                    static_cast<double>(t[2])};
                 });
  return WriteCubeFile(path, entries, log);
}

}  // namespace tintra
