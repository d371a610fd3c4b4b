// The 17 × 17 × 17 table of the colour-space calibration: its nodes, the dark corner and its
// .cube files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "color/color_space.h"
#include "files/cube_file_writer.h"

namespace tintra {

class LogSink;

inline constexpr int kLutLastIndex = kCubeSize - 1;

// Panel code values (R, G, B), each 0–255.
using LutTriple = std::array<std::int32_t, 3>;
using ColorSpaceLut = std::array<LutTriple, kCubeEntries>;

// Node number of indices (r, g, b), red fastest.
constexpr int NodeNumber(int r, int g, int b) {
  return (b * kCubeSize + g) * kCubeSize + r;
}

// The input code of a node index: 16 i, with 256 taken as 255.
constexpr std::int32_t NodeCode(int index) {
  return index * 16 > 255 ? 255 : index * 16;
}

// Replaces every node whose three indices are at most 3 by a ramp along each channel's own axis
// from 0 to `node444` (the entry of node (4, 4, 4)), truncated: channel c of node (r, g, b) is
// node444[c] × (its index) / 4.
void FillDarkCorner(ColorSpaceLut& lut, const LutTriple& node444);

// "BT709", "SMPTE", "EBU", "NTSC", "D_CINEMA" or "BT2020": the stem of a standard's .cube files.
std::string LutBaseName(ColorStandard standard);
// A colour space as file names give it: "Native", or its standard's .cube stem.
std::string ColorSpaceFileName(ColorSpaceId space);

// Writes the first `entryCount` entries of `lut` as a .cube file (see the other overload).
bool WriteCubeFile(const std::filesystem::path& path, const ColorSpaceLut& lut, int entryCount,
                   LogSink& log);

}  // namespace tintra
