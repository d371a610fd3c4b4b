// A run's progress on stderr: one line rewritten in place on a terminal, plain lines otherwise.
#pragma once

#include <ostream>
#include <string>

namespace tintra::cli {

class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
  void show(const std::string& line) {
    if (line == last_) return;
    last_ = line;
    if (terminal_) {
      err_ << '\r' << line << "\x1b[K" << std::flush;
    } else {
      err_ << line << '\n';
    }
  }
  void end() {
    if (terminal_ && !last_.empty()) err_ << '\n';
  }
  // A line of its own between progress lines (a warning).
  void note(const std::string& line) {
    end();
    last_.clear();
    err_ << line << '\n';
  }

 private:
  std::ostream& err_;
  bool terminal_;
  std::string last_;
};

}  // namespace tintra::cli
