// "tintra-cli graph": draws points on the program's gamma views or chromaticity charts as a PNG,
// with the desktop program's renderer.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace tintra::cli {

// Runs "graph" with the arguments that follow it. A bad argument or point file gives one line on
// `err` and exit status 2; a picture that cannot be written, status 1.
int RunGraphCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace tintra::cli
