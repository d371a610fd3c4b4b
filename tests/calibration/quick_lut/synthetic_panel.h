// Panels with known answers for the quick LUT's model: made-up primaries, tone curves unlike
// any the simulator uses, and, when asked, channels that do not add up.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "calibration/quick_lut/panel_model.h"
#include "calibration/quick_lut/patch_plan.h"

namespace tintra {

struct SyntheticPanel {
  // XYZ (cd/m²) of each channel at full drive: a wide gamut with a white near 6000 K, 300 cd/m².
  std::array<PanelXyz, 3> primaries{{{124.0, 58.0, 1.5}, {82.0, 215.0, 28.0}, {46.0, 27.0, 268.0}}};
  PanelXyz black{0.12, 0.13, 0.18};
  // Supply sag: every channel's light falls by this share of the mean light of all three, so
  // mixtures come out darker than the sum of their parts.
  double sag = 0.0;

  // Three differently shaped responses: a pure power, the sRGB curve and a power with an
  // offset.
  static double response(int channel, double code) {
    const double v = std::clamp(code / 255.0, 0.0, 1.0);
    switch (channel) {
      case 0:
        return std::pow(v, 2.4);
      case 1:
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      default:
        return (std::pow(0.95 * v + 0.05, 2.1) - std::pow(0.05, 2.1)) / (1.0 - std::pow(0.05, 2.1));
    }
  }

  ChannelLight lightOf(const PanelCode& code) const {
    ChannelLight l{};
    for (int c = 0; c < 3; ++c) l[c] = response(c, code[c]);
    const double load = (l[0] + l[1] + l[2]) / 3.0;
    for (double& v : l) v *= 1.0 - sag * load;
    return l;
  }

  PanelXyz xyz(const PanelCode& code) const {
    const ChannelLight l = lightOf(code);
    PanelXyz out = black;
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 3; ++i) out[i] += primaries[c][i] * l[c];
    return out;
  }

  // The plan read on this panel, with a relative noise of `noise` (standard deviation) per value.
  std::vector<PatchReading> read(double noise = 0.0, unsigned seed = 7) const {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    std::vector<PatchReading> readings;
    for (const LutTriple& patch : QuickLutPlan()) {
      const PanelCode code{static_cast<double>(patch[0]), static_cast<double>(patch[1]),
                           static_cast<double>(patch[2])};
      PanelXyz value = xyz(code);
      for (double& v : value) v *= 1.0 + noise * gauss(random);
      readings.push_back({code, value});
    }
    return readings;
  }
};

// The synthetic panel made as bright as an HDR unit: `peak` cd/m² at full white, a deep black.
inline SyntheticPanel HdrPanel(double peak) {
  SyntheticPanel panel;
  const double scale = peak / panel.xyz({255, 255, 255})[1];
  for (PanelXyz& primary : panel.primaries) {
    for (double& value : primary) value *= scale;
  }
  panel.black = {0.004, 0.005, 0.007};
  return panel;
}

// Largest relative error of the model's X, Y and Z against the panel's (each over its own value
// plus 1 % of white's Y) over a spread of codes that are not in the plan.
inline double WorstPredictionError(const PanelModel& model, const SyntheticPanel& panel) {
  const double floor = 0.01 * panel.xyz({255, 255, 255})[1];
  double worst = 0.0;
  for (double r = 5; r < 255; r += 37)
    for (double g = 3; g < 255; g += 41)
      for (double b = 9; b < 255; b += 43) {
        const PanelXyz truth = panel.xyz({r, g, b}), guess = model.xyzOfCode({r, g, b});
        for (int i = 0; i < 3; ++i)
          worst = std::max(worst, std::abs(guess[i] - truth[i]) / (truth[i] + floor));
      }
  return worst;
}

}  // namespace tintra
