// Reading numbers from control texts the way a C "%d" / "%lf" scan does: leading blanks, a
// number, anything after it ignored.
#pragma once

#include <optional>
#include <string_view>

namespace tintra {

std::optional<int> ScanInt(std::string_view text);
std::optional<double> ScanDouble(std::string_view text);

}  // namespace tintra
