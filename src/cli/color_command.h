// "tintra-cli color": a colorimetry calculator on the program's own colour math.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace tintra::cli {

// Runs "color" with the arguments that follow it. Results go to `out`; a bad argument gives one
// line on `err` and exit status 2.
int RunColorCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace tintra::cli
