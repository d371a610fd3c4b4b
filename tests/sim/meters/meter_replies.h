// Reads simulated meters' replies the way the program's drivers do, independently of the
// simulator's own encoders.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tintra::sim {

struct CaReading {
  double x = 0, y = 0, lv = 0;
};

// A CA measurement line: "OK0%d,P1 %lf;%lf;%lf", x and y divided by 10000 when either exceeds
// 1000, by 1000 otherwise.
inline std::optional<CaReading> decodeCaMeasurement(const std::string& reply) {
  if (reply.size() < 5 || reply[0] != 'O' || reply[1] != 'K' || reply[4] != ',') return {};
  int probe = 0;
  CaReading r;
  if (std::sscanf(reply.c_str(), "OK0%d,P1 %lf;%lf;%lf", &probe, &r.x, &r.y, &r.lv) != 4) return {};
  const double scale = (r.x > 1000 || r.y > 1000) ? 10000.0 : 1000.0;
  r.x /= scale;
  r.y /= scale;
  return r;
}

// K-10 3-byte values: ±((b0 & 0x7F)·256 + b1)·2^(e − bias), e the signed b2 with 0x80 as +128.
inline double decodeK10Value(const std::uint8_t* b, int bias) {
  const double magnitude = (b[0] & 0x7F) * 256.0 + b[1];
  const int exponent = b[2] == 0x80 ? 128 : static_cast<std::int8_t>(b[2]);
  return (b[0] >= 0x80 ? -1 : 1) * std::ldexp(magnitude, exponent - bias);
}
inline double decodeK10Measurement(const std::uint8_t* b) {
  return decodeK10Value(b, 16);
}
inline double decodeK10Calibration(const std::uint8_t* b) {
  return decodeK10Value(b, 15);
}
// A double stored least significant byte first, its three lowest bytes ignored.
inline double decodeK10Double(const std::uint8_t* b) {
  std::uint64_t bits = 0;
  for (int i = 3; i < 8; ++i) bits |= std::uint64_t{b[i]} << (8 * i);
  return std::bit_cast<double>(bits);
}
inline std::array<int, 3> decodeK10Ranges(std::uint8_t r) {
  const int q = r & 0x1F;
  return {2 * ((q / 9) % 3) + (r >> 7 & 1) + 1, 2 * ((q / 3) % 3) + (r >> 6 & 1) + 1,
          2 * (q % 3) + (r >> 5 & 1) + 1};
}

}  // namespace tintra::sim
