// One panel channel's light against its code, from a measured ramp: monotone, 0 at code 0 and 1
// at code 255, with its inverse.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace tintra {

// A measured point of a ramp: a code 0…255 and the light it gave as a fraction of full drive.
struct RampPoint {
  double code = 0.0;
  double light = 0.0;
};

class ToneResponse {
 public:
  // The curve through `points` (any order; repeated codes are averaged), anchored at (0, 0) and
  // (255, 1). Noise that makes the light fall as the code rises is pooled away. None with fewer
  // than two points strictly between the anchors.
  static std::optional<ToneResponse> Fit(std::span<const RampPoint> points);

  // Light 0…1 at `code` (clamped to 0…255).
  double light(double code) const;
  // The code 0…255 that gives `light` (clamped to 0…1); the lowest such code where the curve is
  // flat.
  double code(double light) const;

 private:
  ToneResponse() = default;

  // The steps in log code and log light, and the monotone tangents of the piecewise cubic
  // through them.
  std::vector<double> logCodes_;
  std::vector<double> logLights_;
  std::vector<double> tangents_;
  double toeExponent_ = 1.0;  // of the power below the first step
};

}  // namespace tintra
