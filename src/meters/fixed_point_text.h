// Right-aligned number texts for displays and logs, independent of the process locale.
#pragma once

#include <cstdint>
#include <string>

namespace tintra {

// `value` with `decimals` digits after the point, padded on the left with blanks to `width`
// (like "%*.*f" in the C locale).
std::string FixedPointText(double value, int width, int decimals);
// `value` padded on the left with blanks to `width` (like "%*d").
std::string IntegerText(std::int64_t value, int width);

}  // namespace tintra
