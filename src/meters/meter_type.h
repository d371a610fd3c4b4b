// The six meter models, in the order of the Setup tab's meter list.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tintra {

enum class MeterType : std::int32_t {
  Ca210 = 0,
  Ca310 = 1,
  Ca410 = 2,
  K10 = 3,
  Jeti = 4,
  Spyder4 = 5
};

// The meter list's items, indexed by MeterType.
inline constexpr std::array<std::string_view, 6> kMeterTypeNames = {"CA-210", "CA-310", "CA-410",
                                                                    "K-10",   "JETI",   "Spyder4"};

// The CA-210, CA-310 and CA-410 share one serial protocol.
constexpr bool IsCaSeries(MeterType type) {
  return static_cast<std::int32_t>(type) < static_cast<std::int32_t>(MeterType::K10);
}

constexpr std::string_view MeterTypeName(MeterType type) {
  return kMeterTypeNames[static_cast<std::size_t>(type)];
}

}  // namespace tintra
