// "tintra-cli cal2": what a file loads, as text and JSON, and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cal2_command.h"
#include "support/cli_run.h"

namespace tintra::cli {
namespace {

// Builds a path to a sample file under the corpus directory set at build time.
std::string corpus(const char* name) {
  return std::string(TINTRA_CORPUS_DIR) + "/calibration/" + name;
}

// Runs the cal2 command in-process through RunCommand, which records its exit status and its
// captured standard output and error.
Outcome runCal2(const std::vector<std::string_view>& args) {
  return RunCommand(args, RunCal2Command);
}

// Text output is checked by fragments: the id, the backlight, one gain line per colour space and
// kelvin row, and the gamma tables. JSON output is checked whole, as one line ending in '\n'.
TEST(Cal2Command, ShowsWhatALoadTakes) {
  const std::string saved = corpus("saved.cal2");
  const auto text = runCal2({"show", saved});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("id: saved\nbacklight: 60\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("gain Native 3200: 120 128 135\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("gain BT.2020 11000: 126 134 129\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("gamma tables: Native BT.709 D-Cinema BT.2020\n"), std::string::npos);

  const auto json = runCal2({"show", corpus("saved-log.cal2"), "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out,
            "{\"id\":\"saved-log\",\"backlight\":55,\"gains\":["
            "{\"colorSpace\":0,\"row\":0,\"kelvin\":3200,\"rgb\":[1,2,3]},"
            "{\"colorSpace\":0,\"row\":3,\"kelvin\":6500,\"rgb\":[128,120,110]}],"
            "\"gammaTables\":[1]}\n");
}

// The statuses follow a rule: 0 when a file loads; 1 when it is missing or does not load; 2 for a
// usage error, such as no file, an unknown option or an unknown subcommand.
TEST(Cal2Command, ChecksAndRefuses) {
  EXPECT_EQ(runCal2({"check", corpus("saved.cal2")}).status, 0);
  const auto binary = runCal2({"check", corpus("binary.cal2")});
  EXPECT_EQ(binary.status, 1);
  EXPECT_NE(binary.err.find("does not load: It is not a text file."), std::string::npos);
  const auto cut = runCal2({"show", corpus("cut-short.cal2")});
  EXPECT_EQ(cut.status, 1);
  // A file that fails to load writes nothing to standard output.
  EXPECT_TRUE(cut.out.empty());
  EXPECT_EQ(runCal2({"check", corpus("no-such-file.cal2")}).status, 1);
  EXPECT_EQ(runCal2({"check"}).status, 2);
  EXPECT_EQ(runCal2({"show", corpus("saved.cal2"), "--xml"}).status, 2);
  EXPECT_EQ(runCal2({"load", corpus("saved.cal2")}).status, 2);
}

TEST(Cal2Command, ExitStatusOfTheProgram) {
  const std::string program = TINTRA_CLI_PATH;
  const auto run = [&](const std::string& args) {
    // The built program runs through the shell with its output discarded. The single quotes keep a
    // path with spaces as one argument, and a run ended by a signal gives -1.
    const int status = std::system((program + " cal2 " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("check '" + corpus("saved.cal2") + "'"), 0);
  EXPECT_EQ(run("check '" + corpus("out-of-range.cal2") + "'"), 1);
}

}  // namespace
}  // namespace tintra::cli
