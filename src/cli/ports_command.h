// "tintra-cli ports": the serial ports the program offers, as the port boxes list them.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace tintra::cli {

// Lists the machine's serial ports after those named with --port PATH (repeatable), one per
// line. Ports beyond the list's capacity are counted on `err`. Bad arguments: one line on `err`,
// exit status 2.
int RunPortsCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& sysfsTtyRoot = "/sys/class/tty");

}  // namespace tintra::cli
