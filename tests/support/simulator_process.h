// tintra-sim run as a separate process for a test, its output kept in files, killed at the end.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tintra {

class SimulatorProcess {
 public:
  // Starts `program` (the tintra-sim executable) with `args`; stdout and stderr go to files in
  // `directory`.
  SimulatorProcess(const std::string& program, const std::filesystem::path& directory,
                   std::vector<std::string> args)
      : outPath_(directory / "stdout"), errPath_(directory / "stderr") {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~SimulatorProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  // Waits (up to 5 s) for the process to end; its exit status, or -1.
  int exitStatus() {
    for (int tries = 0; tries < 500 && pid_ > 0; ++tries) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  void terminate() { ::kill(pid_, SIGTERM); }
  void signal(int number) { ::kill(pid_, number); }
  std::string out() const { return contentsOf(outPath_); }
  std::string err() const { return contentsOf(errPath_); }

 private:
  static std::string contentsOf(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }

  std::filesystem::path outPath_;
  std::filesystem::path errPath_;
  pid_t pid_ = -1;
};

// Waits (up to 5 s) for tintra-sim to put its link at `link`.
inline bool WaitForLink(const std::filesystem::path& link) {
  for (int tries = 0; tries < 500; ++tries) {
    if (std::filesystem::is_symlink(link)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace tintra
