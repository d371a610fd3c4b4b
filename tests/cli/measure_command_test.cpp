#include "cli/measure_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/simulator_process.h"

namespace tintra::cli {
namespace {

struct Outcome {
  int status;
  std::string out, err;
  int count(const std::string& needle) const {
    int n = 0;
    for (auto at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1)) ++n;
    return n;
  }
};

Outcome measure(std::vector<std::string> args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = RunMeasureCommand(views, out, err);
  return {status, out.str(), err.str()};
}

TEST(MeasureCommand, MeasuresTheSimulatedBenchWithEachModel) {
  for (const char* model : {"CA-210", "CA-410", "K-10", "JETI", "Spyder4"}) {
    SCOPED_TRACE(model);
    const Outcome run = measure({"--meter-model", model, "--simulate", "--count", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.count("\nREAD: u:"), 3);
    EXPECT_EQ(run.count("SYS:Varnok Calibration Suite OX3 - V"), 1);
    EXPECT_NE(run.out.find("SYS:Monitor = ZNK24-OX3"), std::string::npos);
    EXPECT_EQ(run.err, "");
  }
}

TEST(MeasureCommand, BadArgumentsExitTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--meter-model", "CA-999", "--simulate"},
      {"--meter-model", "CA-310", "--simulate", "--count", "0"},
      {"--meter-model", "CA-310", "--simulate", "--count"},
      {"--meter-model", "CA-310", "--monitor", "/dev/ttyS0"},  // a CA meter needs its port
      {"--meter-model", "CA-310", "--simulate", "--colour"},
  };
  for (const auto& args : cases) {
    const Outcome run = measure(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("tintra-cli measure: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
  }
}

// A port pair whose far end never answers.
class SilentPort {
 public:
  SilentPort() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
    ::grantpt(master_);
    ::unlockpt(master_);
    path_ = ::ptsname(master_);
  }
  ~SilentPort() { ::close(master_); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  const std::string& path() const { return path_; }

 private:
  int master_;
  std::string path_;
};

TEST(MeasureCommand, MeterThatNeverAnswersEndsWithStatusOne) {
  SilentPort monitor, meter;
  const Outcome run = measure({"--meter-model", "CA-310", "--monitor", monitor.path(), "--meter",
                               meter.path(), "--timeout", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tintra-cli measure: no reading from the CA-310 within 2 s\n");
  EXPECT_EQ(run.count("READ: "), 0);
}

TEST(MeasureCommand, MeasuresOverTintraSimPseudoTerminals) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("tintra-cli-measure-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    SimulatorProcess simulator(TINTRA_SIM_PATH, folder,
                               {"--monitor", (folder / "monitor").string(), "--meter",
                                (folder / "meter").string(), "--meter-model", "CA-310"});
    ASSERT_TRUE(WaitForLink(folder / "monitor") && WaitForLink(folder / "meter"))
        << simulator.err();
    const Outcome run =
        measure({"--meter-model", "CA-310", "--monitor", (folder / "monitor").string(), "--meter",
                 (folder / "meter").string(), "--count", "2"});
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(run.count("READ: "), 2);
    EXPECT_NE(run.out.find("SYS:Calibration ID="), std::string::npos);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tintra::cli
