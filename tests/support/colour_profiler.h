// ArgyllCMS run as a colour-management user runs it on a .ti3 journal: colprof makes a display
// profile, profcheck says how well it fits the readings, iccdump shows a tag. scripts/setup
// installs it (Debian's argyll); without it the tests that need it skip.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

namespace tintra {

class ColourProfiler {
 public:
  // The tools run inside `folder`, on the journal `stem`.ti3 in it.
  ColourProfiler(std::filesystem::path folder, std::string stem)
      : folder_(std::move(folder)), stem_(std::move(stem)) {}

  static bool Installed() {
    return std::system(
               "command -v colprof && command -v profcheck && command -v iccdump "
               ">/dev/null 2>&1") == 0;
  }

  // A matrix/shaper profile `stem`.icc, quick quality; false when colprof refuses the journal.
  bool makeProfile() const { return run("colprof -ql -as " + stem_ + " >profiler-out.txt"); }

  // The profile's luminance tag (the Y of its 'lumi' XYZ, cd/m²); none when it has none.
  std::optional<double> luminance() const {
    if (!run("iccdump -v3 -t lumi " + stem_ + ".icc >profiler-out.txt")) return std::nullopt;
    static const std::regex kValue(R"(0:\s+[-0-9.]+,\s+([-0-9.]+),)");
    std::smatch match;
    const std::string dump = read("profiler-out.txt");
    if (!std::regex_search(dump, match, kValue)) return std::nullopt;
    return std::stod(match[1]);
  }

  // The average colour difference (ΔE2000) of the profile against the journal's readings.
  std::optional<double> averageError() const {
    if (!run("profcheck -k " + stem_ + ".ti3 " + stem_ + ".icc >profiler-out.txt"))
      return std::nullopt;
    static const std::regex kAverage(R"(avg\. = ([0-9.]+))");
    std::smatch match;
    const std::string report = read("profiler-out.txt");
    if (!std::regex_search(report, match, kAverage)) return std::nullopt;
    return std::stod(match[1]);
  }

  // What the tools said at their last run.
  std::string said() const { return read("profiler-out.txt") + read("profiler-errors.txt"); }

 private:
  bool run(const std::string& command) const {
    const std::string line =
        "cd '" + folder_.string() + "' && " + command + " 2>profiler-errors.txt";
    return std::system(line.c_str()) == 0;
  }
  std::string read(const char* name) const {
    std::ifstream file(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  std::filesystem::path folder_;
  std::string stem_;
};

}  // namespace tintra
