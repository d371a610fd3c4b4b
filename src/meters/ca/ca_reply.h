// Validation and decoding of a CA meter's measurement reply.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tintra {

struct CaReading {
  double x = 0.0;  // CIE 1931 chromaticity, unscaled
  double y = 0.0;
  double lv = 0.0;  // cd/m²
};

// A reply is a measurement when it starts with "OK", has "," as its fifth byte and reads as
// "OK0<probe>,P1 <x>;<y>;<Lv>" with finite numbers; x and y arrive multiplied by 10000 when
// either exceeds 1000, by 1000 otherwise. nullopt for anything else.
std::optional<CaReading> ParseCaReply(std::span<const std::uint8_t> reply);

}  // namespace tintra
