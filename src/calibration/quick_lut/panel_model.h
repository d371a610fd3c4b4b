// A model of the panel as the meter sees it, fitted to a few hundred readings: per-channel tone
// responses, the primaries and black, and a smooth correction where the channels do not add up.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calibration/quick_lut/tone_response.h"
#include "meters/color_reading.h"

namespace tintra {

// X, Y, Z in cd/m².
using PanelXyz = std::array<double, 3>;
// Panel codes R, G, B, each 0…255 (fractions allowed).
using PanelCode = std::array<double, 3>;
// Light of each channel as a fraction of its full drive, each 0…1.
using ChannelLight = std::array<double, 3>;

// X, Y, Z of a reading: black without light, not a number when its chromaticity is no colour.
PanelXyz PanelXyzOf(const ColorReading& reading);

struct PatchReading {
  PanelCode code{};
  PanelXyz xyz{};
};

struct PanelModelFit;

class PanelModel {
 public:
  // Needs black (0, 0, 0), each channel alone at 255, and ramps of each channel alone; every
  // other reading (mixtures, greys) informs the correction.
  static PanelModelFit Fit(std::span<const PatchReading> readings);

  PanelXyz xyzOfCode(const PanelCode& code) const { return xyzOfLight(lightOfCode(code)); }
  ChannelLight lightOfCode(const PanelCode& code) const;
  PanelCode codeOfLight(const ChannelLight& light) const;
  // The colour of channel light `light`: black + primaries × light + the correction.
  PanelXyz xyzOfLight(const ChannelLight& light) const;
  // The channel light whose additive colour is `xyz` (the correction left out), unclamped.
  ChannelLight additiveLightOf(const PanelXyz& xyz) const;

  // How well the model reproduces readings: relative RMS of the tristimulus error (each reading's
  // error over its Y) with and without the correction. For the log and the tests.
  struct Residuals {
    double additive = 0.0;
    double corrected = 0.0;
  };
  Residuals residuals(std::span<const PatchReading> readings) const;

 private:
  PanelModel() = default;
  PanelXyz additive(const ChannelLight& light) const;
  // Relative errors are taken over Y plus this (a small share of the white's Y).
  double darkFloor() const;

  PanelXyz black_{};
  std::array<PanelXyz, 3> primaries_{};  // full drive of each channel, black removed
  std::array<std::array<double, 3>, 3> inversePrimaries_{};
  std::vector<ToneResponse> tones_;
  // Coefficients of the interaction terms (see the .cpp), one X, Y, Z triple per term.
  std::vector<PanelXyz> correction_;
};

struct PanelModelFit {
  std::optional<PanelModel> model;
  std::string problem;  // why there is no model
};

}  // namespace tintra
