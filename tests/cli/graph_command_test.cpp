/*
 * Exercises the graph command in two ways. Argument and point-file errors are checked in-process
 * through RunCommand, and these must all end with status 2 and a "tintra-cli graph: " line.
 * Drawing is checked through the built program with no display set, and the PNG it writes is read
 * back with QImage. The point file is rewritten under the same name for each case, so the messages
 * begin "points.txt:".
 */
#include "cli/graph_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_directory.h"

namespace tintra::cli {
namespace {

Outcome run(const std::vector<std::string_view>& args) {
  return RunCommand(args, RunGraphCommand);
}

// Overwrites any earlier file of that name, and returns the full path for use as an argument.
std::string write(const TempDirectory& dir, const char* name, const std::string& text) {
  const auto path = (dir.path() / name).string();
  std::ofstream(path) << text;
  return path;
}

// The drawing itself runs in the real program, which starts its own offscreen application.
TEST(GraphCommand, DrawsAChartWithoutADisplay) {
  TempDirectory dir;
  const std::string points = write(dir, "points.txt", "# patches\n0.64 0.33 20\n0.30 0.60 70\n\n");
  const std::string png = (dir.path() / "chart.png").string();
  // No display variables are set, so the program has to render without one.
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + TINTRA_CLI_PATH +
                              " graph --mode uv --gamut EBU --labels patches --points " + points +
                              " --out " + png;
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
  const QImage image(QString::fromStdString(png), "PNG");
  // No --size is given, so the 512 × 512 picture is the size the command draws by default.
  EXPECT_EQ(image.size(), QSize(512, 512));
}

TEST(GraphCommand, BadPointFilesGiveOneLineAndStatusTwo) {
  TempDirectory dir;
  struct Case {
    const char* mode;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"xy", "0.3 0.3\n", "points.txt:1: expected \"x y Y\""},
      {"xy", "0.3 0.3 10\n0.3 zero 10\n", "points.txt:2: expected \"x y Y\""},
      {"uv", "1.5 0.3 10\n", "points.txt:1: x must lie in 0…1"},
      {"gamma", "0 0.1\n300 5\n", "points.txt:2: level must lie in 0…255"},
      {"gamma-normalised", "0 0.1 3\n", "points.txt:1: expected \"level Y\""},
  };
  for (const Case& c : cases) {
    const std::string points = write(dir, "points.txt", c.text);
    const Outcome r = run({"--mode", c.mode, "--points", points, "--out", "never.png"});
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // std::count must find exactly one newline, so the refusal is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  std::string many;
  // The file has 256 valid lines, one more than the 255 the message names.
  for (int i = 0; i < 256; ++i) many += "0.3 0.3 1\n";
  const Outcome tooMany =
      run({"--mode", "xy", "--points", write(dir, "points.txt", many), "--out", "never.png"});
  EXPECT_EQ(tooMany.status, 2);
  EXPECT_NE(tooMany.err.find("more than 255 points"), std::string::npos);
  // A file that cannot be read is treated as a bad argument, with status 2 and not 1.
  const Outcome missing = run({"--mode", "xy", "--points", "/nonexistent/p.txt", "--out", "x.png"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read /nonexistent/p.txt"), std::string::npos);
  // A device or FIFO is refused at once rather than read without end.
  const Outcome endless = run({"--mode", "xy", "--points", "/dev/zero", "--out", "x.png"});
  EXPECT_EQ(endless.status, 2);
  EXPECT_NE(endless.err.find("cannot read /dev/zero"), std::string::npos);
}

TEST(GraphCommand, BadArgumentsGiveStatusTwo) {
  // The five cases are an unknown mode, a missing --mode, an unknown gamut, a size with zero
  // width, and --points with no value.
  for (const auto& args : std::vector<std::vector<std::string_view>>{
           {"--mode", "pie", "--points", "p", "--out", "o"},
           {"--points", "p", "--out", "o"},
           {"--mode", "xy", "--points", "p", "--out", "o", "--gamut", "Rec.99"},
           {"--mode", "xy", "--points", "p", "--out", "o", "--size", "0x10"},
           {"--mode", "xy", "--points"}}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("tintra-cli graph: ", 0), 0u) << r.err;
  }
  // --help is the one call here that must succeed without --mode, --points or --out.
  EXPECT_EQ(run({"--help"}).status, 0);
}

}  // namespace
}  // namespace tintra::cli
