// The fuzzers' corpus, replayed on every run of the suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/reader_properties.h"

namespace tintra {
namespace {

void replay(const char* folder, std::string (*check)(std::string_view)) {
  const auto dir = std::filesystem::path(TINTRA_CORPUS_DIR) / folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(check(bytes.str()), "") << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0) << dir;
}

TEST(ReaderCorpus, CalibrationFiles) {
  replay("calibration", CheckCalibrationFileReader);
}
TEST(ReaderCorpus, TargetFiles) {
  replay("targets", CheckTargetFileReader);
}
TEST(ReaderCorpus, CubeFiles) {
  replay("cube", CheckCubeFileReader);
}
TEST(ReaderCorpus, CorrectionMatrixFiles) {
  replay("ccmx", CheckCcmxFileReader);
}
TEST(ReaderCorpus, RunStates) {
  replay("runstate", CheckRunStateReader);
}
TEST(ReaderCorpus, ConfigFiles) {
  replay("config", CheckConfigReader);
}
TEST(ReaderCorpus, PointFiles) {
  replay("points", CheckChartPointReader);
  replay("points", CheckGammaPointReader);
}

TEST(ReaderCorpus, JobRecipes) {
  replay("recipe", CheckRecipeReader);
}
TEST(ReaderCorpus, StationSettings) {
  replay("station", CheckStationSettingsReader);
}

}  // namespace
}  // namespace tintra
