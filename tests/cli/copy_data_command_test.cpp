/*
 * Runs the copy-data command in-process against a calibration file that the fixture writes into a
 * temporary folder. The successful copy and the failed ones all use the simulated monitor.
 * Failures are injected with --fault and end with status 1 and a message on stderr. Refused
 * arguments end with status 2, and an unreadable file ends with 1.
 */
#include "cli/copy_data_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/calibration_file_writer.h"
#include "platform/text_file.h"
#include "support/cli_run.h"
#include "support/temp_directory.h"

namespace tintra::cli {
namespace {

Outcome copyData(const std::vector<std::string>& args) {
  return RunCommand(args, RunCopyDataCommand);
}

class CopyDataCommand : public ::testing::Test {
 protected:
  // A saved calibration: white gains of every stored row and a gamma table per stored space.
  std::string savedFile() {
    // Every stored row and every stored color space is filled, so the file holds a complete set of
    // tables for the command to copy.
    CalibrationData data;
    for (int space : kStoredColorSpaces) {
      for (int row : kStoredWhiteRows) data.WhiteGainTable[space][row] = {230, 220, 210};
      // Each gamma entry is its index times 100, so the table rises steadily. The cast keeps the
      // values within 16 bits.
      for (int i = 0; i < kGammaTableSize; ++i)
        data.GammaTables[space][i] = static_cast<std::uint16_t>(i * 100);
    }
    const auto path = dir.path() / "OX3-0042.cal2";
    // EXPECT rather than ASSERT is used because ASSERT can only be used in functions returning
    // void. A failed write therefore shows up here, and the copy fails later.
    EXPECT_TRUE(WriteWholeFile(path, FormatCalibrationFile(data, "70")));
    return path.string();
  }
  TempDirectory dir;
};

TEST_F(CopyDataCommand, CopiesASavedFileIntoTheSimulatedMonitor) {
  // savedFile() must be called before the copy so that the file exists when the command opens it.
  const Outcome run = copyData({savedFile(), "--simulate"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Calibration data is copied successfully.  Please restart monitor.\n");
  // The progress messages go to stderr. Only the final message reaches stdout.
  EXPECT_NE(run.err.find("copying"), std::string::npos);
}

TEST_F(CopyDataCommand, AMonitorThatFallsSilentFailsTheCopy) {
  const Outcome run = copyData({savedFile(), "--simulate", "--fault", "monitor:silence@60"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Copying calibration data stopped: the monitor does not answer."),
            std::string::npos)
      << run.err;
  // A failed copy prints nothing on stdout, so the success message cannot appear alongside an
  // error.
  EXPECT_TRUE(run.out.empty());
}

TEST_F(CopyDataCommand, AMonitorThatLosesTheWritesFailsTheCopy) {
  const Outcome run = copyData({savedFile(), "--simulate", "--fault", "monitor:drop-writes"});
  EXPECT_EQ(run.status, 1);
  // Only the start of the read-back message is pinned. The rest of the message, which names what
  // was read back, may vary.
  EXPECT_NE(run.err.find("SYS:Read-back of the white gains of "), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
}

TEST_F(CopyDataCommand, RefusesWhatItCannotCopy) {
  const auto garbage = dir.path() / "noise.cal2";
  ASSERT_TRUE(WriteWholeFile(garbage, "nothing of a calibration\r\n"));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{garbage.string(), "--simulate"}, 1, "noise calibration data not loaded."},
      {{(dir.path() / "missing.cal2").string(), "--simulate"}, 1, "cannot be opened"},
      {{"--simulate"}, 2, "FILE is required"},
      {{"a.cal2", "b.cal2", "--simulate"}, 2, "unexpected argument 'b.cal2'"},
      {{"a.cal2"}, 2, "--meter-model is required"},
  };
  for (const auto& c : cases) {
    const Outcome run = copyData(c.args);
    // Every case has at least one argument, so c.args[0] can be used in the failure message.
    EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace tintra::cli
