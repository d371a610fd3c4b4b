// "tintra-cli measure": connect as the Connect button does, take readings, disconnect.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace tintra::cli {

// Prints every log line as the log pane receives it and every reading as "READ: " followed by
// the reading's log text. Exit status 0 after the readings, 1 when the meter cannot be connected
// or gives none within the time-out, 2 for bad arguments or a port that does not exist.
int RunMeasureCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace tintra::cli
