// A PostgreSQL cluster of the test's own (tests/records/throwaway_postgres), started in a short
// temporary folder and removed at the end; tests that need one skip, saying why, when none starts.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace tintra {

class ThrowawayPostgres {
 public:
  ThrowawayPostgres() {
    // Short, for the server's socket path (at most 107 bytes).
    std::string pattern = "/tmp/tintra-pg-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      problem_ = "cannot make a folder for the cluster";
      return;
    }
    folder_ = pattern;
    start();
  }
  ~ThrowawayPostgres() {
    if (folder_.empty()) return;
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ThrowawayPostgres(const ThrowawayPostgres&) = delete;
  ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

  // Why no server runs, for the skip message; none when it runs.
  const std::optional<std::string>& problem() const { return problem_; }
  // libpq's key=value words that reach it.
  const std::string& connection() const { return connection_; }
  // Starts the server (again); false with problem() set when it does not start.
  bool start() {
    std::string output;
    if (!script("start", output)) {
      problem_ = output.empty() ? "the cluster did not start" : output;
      return false;
    }
    while (!output.empty() && output.back() == '\n') output.pop_back();
    connection_ = output;
    problem_.reset();
    return true;
  }
  void stop() {
    std::string ignored;
    script("stop", ignored);
  }

 private:
  bool script(const std::string& action, std::string& output) {
    const std::string command =
        std::string(TINTRA_THROWAWAY_POSTGRES) + " " + action + " " + folder_.string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    std::array<char, 512> buffer{};
    while (::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    return ::pclose(pipe) == 0;
  }

  std::filesystem::path folder_;
  std::string connection_;
  std::optional<std::string> problem_;
};

}  // namespace tintra
