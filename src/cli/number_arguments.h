// Strict parsing of numbers given on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tintra::cli {

// The whole text as a finite decimal number ("0.3127", "-1e-3"); none for anything else.
std::optional<double> ParseFiniteNumber(std::string_view text);

// The whole text as a 32-bit whole number ("6500", "-1"); none for anything else.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// The whole text as a whole number from `lowest` to `highest`; none for anything else.
std::optional<std::int64_t> ParseWholeNumberIn(std::string_view text, std::int64_t lowest,
                                               std::int64_t highest);

}  // namespace tintra::cli
