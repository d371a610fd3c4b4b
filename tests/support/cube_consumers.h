// Real readers of .cube tables, run as a user would: ffmpeg's lut3d filter and OpenColorIO's
// ociochecklut. Both come from scripts/setup.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tintra {

using CubeRgb = std::array<double, 3>;  // normalised 0–1

class CubeConsumer {
 public:
  // Runs the tools inside `folder` (scratch files go there too) on the table `cubeName` in it.
  CubeConsumer(std::filesystem::path folder, std::string cubeName)
      : folder_(std::move(folder)), cube_(std::move(cubeName)) {}

  // Every colour through ffmpeg's lut3d (trilinear, 32-bit float planes); none when it refuses.
  std::optional<std::vector<CubeRgb>> ffmpeg(const std::vector<CubeRgb>& inputs) const {
    std::ofstream(folder_ / "consumer-in.raw", std::ios::binary) << planarFloats(inputs);
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -f rawvideo -pixel_format gbrpf32le "
        "-video_size " +
        std::to_string(inputs.size()) + "x1 -i consumer-in.raw -vf lut3d=file=" + cube_ +
        ":interp=trilinear -f rawvideo -pix_fmt gbrpf32le -y consumer-out.raw";
    if (!run(command)) return std::nullopt;
    return fromPlanarFloats(read("consumer-out.raw"), inputs.size());
  }

  // One colour through OpenColorIO; none when it refuses the table.
  std::optional<CubeRgb> openColorIo(const CubeRgb& input) const {
    char arguments[96];
    std::snprintf(arguments, sizeof arguments, " %.9g %.9g %.9g", input[0], input[1], input[2]);
    if (!run("ociochecklut " + cube_ + arguments + " >consumer-out.txt")) return std::nullopt;
    CubeRgb output{};
    std::ifstream text(folder_ / "consumer-out.txt");
    if (!(text >> output[0] >> output[1] >> output[2])) return std::nullopt;
    return output;
  }

  // What the tools said on stderr at their last run.
  std::string errors() const { return read("consumer-errors.txt"); }

 private:
  bool run(const std::string& command) const {
    const std::string line =
        "cd '" + folder_.string() + "' && " + command + " 2>consumer-errors.txt";
    return std::system(line.c_str()) == 0;
  }
  std::string read(const char* name) const {
    std::ifstream file(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  // ffmpeg's gbrpf32le: planes of green, blue, red.
  static std::string planarFloats(const std::vector<CubeRgb>& pixels) {
    std::string bytes;
    for (const int channel : {1, 2, 0}) {
      for (const CubeRgb& pixel : pixels) {
        const auto value = static_cast<float>(pixel[static_cast<std::size_t>(channel)]);
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
      }
    }
    return bytes;
  }
  static std::optional<std::vector<CubeRgb>> fromPlanarFloats(const std::string& bytes,
                                                              std::size_t count) {
    if (bytes.size() != count * 3 * sizeof(float)) return std::nullopt;
    std::vector<CubeRgb> pixels(count);
    std::size_t offset = 0;
    for (const int channel : {1, 2, 0}) {
      for (CubeRgb& pixel : pixels) {
        float value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        pixel[static_cast<std::size_t>(channel)] = value;
        offset += sizeof value;
      }
    }
    return pixels;
  }

  std::filesystem::path folder_;
  std::string cube_;
};

}  // namespace tintra
