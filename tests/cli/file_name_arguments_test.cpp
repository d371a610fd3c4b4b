// Names on the command line that name no file, or a file the command would not write as its name
// says, are bad arguments: status 2 and one line, before any device is touched.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "support/temp_directory.h"

namespace tintra {
namespace {

// Holds the results of one run of the built program. A status of -1 means the pipe could not be
// opened or the program did not exit normally.
struct CliRun {
  int status = -1;
  std::string err;  // stderr; stdout is dropped
};

// tintra-cli with `arguments` (shell words), run in `folder`.
CliRun runCli(const TempDirectory& folder, const std::string& arguments) {
  // cd makes relative names such as points.txt and g.jpg resolve inside the temporary folder.
  // Unsetting DISPLAY and WAYLAND_DISPLAY keeps the program off any display. In "2>&1 >/dev/null",
  // stderr is first pointed at the pipe and only then is stdout sent to /dev/null, so the pipe
  // carries stderr alone.
  const std::string command = "cd '" + folder.path().string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY " + TINTRA_CLI_PATH + " " +
                              arguments + " 2>&1 >/dev/null";
  CliRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  // If popen fails, status stays at -1, which fails the status check of every case.
  if (pipe == nullptr) return run;
  for (int c; (c = std::fgetc(pipe)) != EOF;) run.err += static_cast<char>(c);
  const int wait = ::pclose(pipe);
  // A run killed by a signal counts as -1 rather than any exit code.
  run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  return run;
}

TEST(FileNameArguments, EmptyNamesAndPictureNamesOfAnotherFormatAreBadArguments) {
  TempDirectory folder;
  // A valid point file is made so that, in the graph case, only the --out name is wrong.
  std::ofstream(folder.path() / "points.txt") << "0.64 0.33 20\n";
  struct Case {
    const char* arguments;
    const char* says;
  };
  const Case cases[] = {
      {"uniformity --simulate --map ''",
       "tintra-cli uniformity: --map needs a name, not an empty one\n"},
      {"uniformity --simulate --map map.jpg",
       "tintra-cli uniformity: --map: the name must end in .png (the picture is written as PNG)\n"},
      {"uniformity --simulate --report ''",
       "tintra-cli uniformity: --report needs a name, not an empty one\n"},
      {"verify --simulate --report ''",
       "tintra-cli verify: --report needs a name, not an empty one\n"},
      {"verify --simulate --report", "tintra-cli verify: --report needs a value\n"},
      {"verify --simulate --lut ''", "tintra-cli verify: --lut needs a name, not an empty one\n"},
      {"measure-run --simulate --graph-dir ''",
       "tintra-cli measure-run: --graph-dir needs a name, not an empty one\n"},
      {"measure-run --simulate --report ''",
       "tintra-cli measure-run: --report needs a name, not an empty one\n"},
      {"calibrate --simulate --lut --out ''",
       "tintra-cli calibrate: --out needs a name, not an empty one\n"},
      {"cal2 show ''", "tintra-cli cal2: FILE needs a name, not an empty one\n"},
      {"cal2 check ''", "tintra-cli cal2: FILE needs a name, not an empty one\n"},
      {"copy-data '' --simulate", "tintra-cli copy-data: FILE needs a name, not an empty one\n"},
      {"measure --simulate --monitor ''",
       "tintra-cli measure: --monitor needs a port, not an empty name\n"},
      {"graph --mode xy --points points.txt --out g.jpg",
       "tintra-cli graph: --out: the name must end in .png (the picture is written as PNG)\n"},
  };
  // The --simulate cases would reach the simulated device if their names were accepted. Status 2
  // shows they were refused before that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = runCli(folder, c.arguments);
    EXPECT_EQ(run.status, 2);
    // The whole of stderr is compared, so the refusal must be exactly this one line and nothing
    // more.
    EXPECT_EQ(run.err, c.says);
  }
  // The refused graph must not have written its picture under the wrong name.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "g.jpg"));
}

}  // namespace
}  // namespace tintra
