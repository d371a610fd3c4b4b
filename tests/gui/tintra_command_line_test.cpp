// The desktop program's command line, run as a process without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace tintra {
namespace {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string output;
};

// Runs the program with `arguments` where no display can be reached.
ProgramRun runWithoutDisplay(const std::string& arguments) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                              std::string(TINTRA_PATH) + " " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
    run.output += buffer.data();
  const int waited = pclose(pipe);
  if (WIFEXITED(waited)) run.status = WEXITSTATUS(waited);
  return run;
}

TEST(TintraCommandLine, HelpVersionAndMistakesNeedNoDisplay) {
  const struct {
    const char* arguments;
    int status;
    const char* printed;
  } cases[] = {
      {"--help", 0, "--simulate"},
      {"--version", 0, "tintra "},
      {"--page nowhere", 2, "unknown page 'nowhere'"},
      {"--no-such-option", 1, "no-such-option"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = runWithoutDisplay(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace tintra
