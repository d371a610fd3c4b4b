// One colour reading of the screen, as every procedure and table of the program holds it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tintra {

class ListView;

struct ColorReading {
  std::int32_t cct = 0;  // correlated colour temperature, K; 0 means none
  double x = 0.0;        // CIE 1931 chromaticity
  double y = 0.0;
  double uPrime = 0.0;   // CIE 1976 u' (equal to CIE 1960 u)
  double v = 0.0;        // CIE 1960 v
  double vPrime = 0.0;   // CIE 1976 v'
  double deltaUv = 0.0;  // signed distance from the Planckian locus
  double lv = 0.0;       // luminance, cd/m²
  // Colour difference against a target, written by CompareToTarget.
  double deltaUStar = 0.0;
  double deltaVStar = 0.0;
  double deltaLStar = 0.0;
  double deltaE = 0.0;
  std::uint8_t flags = 0;  // target records only; see isSelectedTarget()
  // Colour-space target records only: what an RGB drive level should produce.
  double levelTargetX = 0.0;
  double levelTargetY = 0.0;
  double levelTargetLv = 0.0;

  static constexpr std::uint8_t kSelectedTargetFlag = 0x01;
  bool isSelectedTarget() const { return (flags & kSelectedTargetFlag) != 0; }
  void setSelectedTarget(bool selected) {
    flags = selected ? flags | kSelectedTargetFlag : flags & ~kSelectedTargetFlag;
  }

  // x, y, lv as given; u', v, v' from them; cct by Robertson's method (0 when none) and Δuv by
  // the ANSI polynomial. The other fields keep their values.
  void SetFromChromaticity(double newX, double newY, double newLv);
  // cct and lv as given. For 1000…25000 K also the target chromaticity of that temperature with
  // its u', v, v' and Δuv 0; otherwise x = y = Δuv = 0 and u', v, v' unchanged.
  void SetFromTemperature(std::int32_t kelvin, double newLv);
  // Stores the colour difference of this reading (sample) against `target`.
  void CompareToTarget(const ColorReading& target);
  // Writes the seven values into the "Measured Data" list.
  void ShowReading(ListView& measuredData) const;
};

// The "Measured Data" list's value texts, rows "x", "y", "u'", "v'", "Lv", "T", "Δuv".
std::array<std::string, 7> MeasuredDataTexts(const ColorReading& reading);

// The list's value column: column 0 is hidden and column 1 holds the row labels.
inline constexpr int kMeasuredDataValueColumn = 2;
inline constexpr const char* kNoTemperatureText = "----------";

}  // namespace tintra
