// "tintra-cli measure-run": a measurement run as the Measure page's "Measure" makes it.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace tintra::cli {

// Connects, runs the chosen passes over the chosen colour spaces, prints the Measure page's
// result rows per colour space and the fitted gamma (or, with --json, one JSON document), saves
// the graphs as PNG files with --graph-dir, and disconnects. A progress line goes to `err`: updated
// in place when `errIsTerminal`, one line per step otherwise. Exit status 0 when the run completes,
// 1 when it does not start or a device fault stops it, 2 for bad arguments.
int RunMeasureRunCommand(std::span<const std::string_view> args, std::ostream& out,
                         std::ostream& err, bool errIsTerminal);

}  // namespace tintra::cli
