// "tintra-cli cal2": what a calibration data file (or a saved log) would load, and whether it does.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace tintra::cli {

// cal2 show FILE [--json]: the ID, backlight, gains per colour space and white row and the gamma
// tables a load would take, read by the Calibration page's own reader. cal2 check FILE: nothing
// when it loads. A file that does not load: the reason on `err`, exit status 1; bad arguments:
// exit status 2.
int RunCal2Command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace tintra::cli
