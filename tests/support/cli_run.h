// A tintra-cli command run inside the test, with its exit status and what it printed.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tintra {

struct Outcome {
  int status;
  std::string out, err;
};

// A command's entry point with its arguments and its two output streams; what else it takes
// (input, a terminal or not, a folder) the test binds.
using CommandEntry =
    std::function<int(std::span<const std::string_view>, std::ostream& out, std::ostream& err)>;

// The commands that ask whether stderr is a terminal (to redraw a progress line), as run with it
// redirected.
using ConnectedCommand = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&,
                                 bool errIsTerminal);
inline CommandEntry NotOnATerminal(ConnectedCommand command) {
  return [command](std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    return command(args, out, err, false);
  };
}

inline Outcome RunCommand(std::span<const std::string_view> args, const CommandEntry& command) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

inline Outcome RunCommand(const std::vector<std::string>& args, const CommandEntry& command) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return RunCommand(std::span<const std::string_view>(views), command);
}

}  // namespace tintra
