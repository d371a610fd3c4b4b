#include "cli/ports_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_directory.h"

namespace tintra::cli {
namespace {

Outcome run(const std::vector<std::string_view>& args, const std::filesystem::path& root) {
  return RunCommand(args, [&root](auto views, std::ostream& out, std::ostream& err) {
    return RunPortsCommand(views, out, err, root);
  });
}

TEST(PortsCommand, ListsCommandLinePortsThenDevices) {
  const TempDirectory scratch;
  const auto& root = scratch.path();
  for (int i = 0; i < 33; ++i)
    std::filesystem::create_directories(root / ("ttyUSB" + std::to_string(i)) / "device");

  const Outcome listed = run({"--port", "/tmp/sim-monitor"}, root);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out.substr(0, 31), "/tmp/sim-monitor\n/dev/ttyUSB0\n/");
  EXPECT_EQ(listed.err, "tintra-cli ports: 2 more serial ports were found; the list holds 32\n");
}

TEST(PortsCommand, BadArgumentsExitTwo) {
  for (const auto& args :
       {std::vector<std::string_view>{"--port"}, std::vector<std::string_view>{"--port", ""},
        std::vector<std::string_view>{"COM1"}}) {
    const Outcome bad = run(args, "/nonexistent");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("tintra-cli ports: "), std::string::npos);
  }
}

}  // namespace
}  // namespace tintra::cli
