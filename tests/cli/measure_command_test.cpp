#include "cli/measure_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/simulator_process.h"
#include "support/temp_directory.h"

namespace tintra::cli {
namespace {

Outcome measure(const std::vector<std::string>& args) {
  return RunCommand(args, RunMeasureCommand);
}

// How often `needle` occurs in what the run printed.
int count(const Outcome& run, const std::string& needle) {
  int n = 0;
  for (auto at = run.out.find(needle); at != std::string::npos; at = run.out.find(needle, at + 1))
    ++n;
  return n;
}

TEST(MeasureCommand, MeasuresTheSimulatedBenchWithEachModel) {
  for (const char* model : {"CA-210", "CA-410", "K-10", "JETI", "Spyder4"}) {
    SCOPED_TRACE(model);
    const Outcome run = measure({"--meter-model", model, "--simulate", "--count", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count(run, "\nREAD: u:"), 3);
    EXPECT_EQ(count(run, "SYS:Varnok Calibration Suite OX3 - V"), 1);
    EXPECT_NE(run.out.find("SYS:Monitor = ZNK24-OX3"), std::string::npos);
    EXPECT_EQ(run.err, "");
  }
}

TEST(MeasureCommand, BadArgumentsExitTwoWithOneLineSayingWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the part of the line that names the fault
  };
  const std::vector<Case> cases = {
      {{}, "--meter-model is required"},
      {{"--meter-model", "CA-999", "--simulate"}, "unknown meter model 'CA-999'"},
      {{"--meter-model", "CA-310", "--simulate", "--count", "0"}, "from 1 to 1000000, not '0'"},
      {{"--meter-model", "CA-310", "--simulate", "--count", "1000001"},
       "--count needs a whole number from 1 to 1000000, not '1000001'"},
      {{"--meter-model", "CA-310", "--simulate", "--seed", "4294967296"},
       "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
      {{"--meter-model", "CA-310", "--simulate", "--count"}, "--count needs a value"},
      {{"--meter-model", "CA-310", "--simulate", "--bogus"}, "unknown option '--bogus'"},
      {{"--meter-model", "CA-310", "--monitor", "/dev/ttyS0"}, "--meter is required for a CA-310"},
      {{"--meter-model", "CA-310", "--simulate", "--colour", "1"}, "unknown option '--colour'"},
      {{"--meter-model", "CA-310", "--simulate", "--monitor", "bogus"},
       "--monitor: no port 'bogus'"},
      {{"--meter-model", "K-10", "--simulate", "--meter", "SIM CA-310x"},
       "--meter: no port 'SIM CA-310x'"},
      {{"--meter-model", "CA-310", "--monitor", "/nonexistent/tty", "--meter", "/dev/null"},
       "--monitor: no port '/nonexistent/tty'"},
      {{"--meter-model", "CA-310", "--monitor", "/dev/null", "--meter", "no-such-tty\x1B[2J"},
       "--meter: no port 'no-such-tty?[2J'"},
  };
  for (const auto& c : cases) {
    const Outcome run = measure(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err.rfind("tintra-cli measure: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    EXPECT_EQ(run.out, "");
  }
}

TEST(MeasureCommand, TheWholeSeedRangeIsAccepted) {
  const Outcome run =
      measure({"--meter-model", "CA-310", "--simulate", "--seed", "4294967295", "--count", "1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(count(run, "READ: "), 1);
}

TEST(MeasureCommand, NothingToConnectEndsAtOnce) {
  TempDirectory folder;
  // Both exist, neither is a serial port.
  std::ofstream(folder.path() / "monitor") << "";
  std::ofstream(folder.path() / "meter") << "";
  const Outcome run =
      measure({"--meter-model", "CA-310", "--monitor", (folder.path() / "monitor").string(),
               "--meter", (folder.path() / "meter").string(), "--timeout", "1000"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tintra-cli measure: neither the monitor nor the CA-310 could be connected\n");
  EXPECT_NE(run.out.find("SYS:Cannot open monitor port\n"), std::string::npos);
  EXPECT_NE(run.out.find("SYS:Cannot open colorimeter port\n"), std::string::npos);
  EXPECT_EQ(count(run, "READ: "), 0);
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
  EXPECT_EQ(count(run, "READ: "), 0);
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
    EXPECT_EQ(count(run, "READ: "), 2);
    EXPECT_NE(run.out.find("SYS:Calibration ID="), std::string::npos);
  }
  std::filesystem::remove_all(folder);
}

// A K-10 that stops answering, answers line noise or vanishes gives no reading (never one of
// darkness), one "SYS:" line with the reason and exit status 1, as the CA meters do.
TEST(MeasureCommand, FailingK10OverTintraSimEndsWithStatusOne) {
  struct Case {
    const char* fault;
    const char* line;  // the reason in the log
    const char* err;
  };
  const std::vector<Case> cases = {
      {"meter:vanish@4", "SYS:K-10 port cannot be read; reconnect the meter\n",
       "tintra-cli measure: no reading from the K-10 within 3 s\n"},
      {"meter:garbage@4", "SYS:K-10 reply is not a measurement\n",
       "tintra-cli measure: no reading from the K-10 within 3 s\n"},
      {"meter:garbage", "SYS:The meter on the port is not a K-10\n",
       "tintra-cli measure: the K-10 could not be connected\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    TempDirectory folder;
    SimulatorProcess simulator(
        TINTRA_SIM_PATH, folder.path(),
        {"--monitor", (folder.path() / "monitor").string(), "--meter",
         (folder.path() / "meter").string(), "--meter-model", "K-10", "--fault", c.fault});
    ASSERT_TRUE(WaitForLink(folder.path() / "monitor") && WaitForLink(folder.path() / "meter"))
        << simulator.err();
    const Outcome run = measure(
        {"--meter-model", "K-10", "--monitor", (folder.path() / "monitor").string(), "--meter",
         (folder.path() / "meter").string(), "--count", "1000000", "--timeout", "3"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(count(run, c.line), 1) << run.out;
    EXPECT_EQ(count(run, "x:0.0000 y:0.0000"), 0) << "no reading of darkness";
  }
}

}  // namespace
}  // namespace tintra::cli
