// What a computed table aims at: the colour each input of the .cube grid should show, and the
// white that colour differences are taken against. Other targets (other transfers, gamuts or
// peak luminances) plug in by building their own TableTarget.
#pragma once

#include <functional>
#include <string>

#include "calibration/quick_lut/panel_model.h"
#include "color/color_space.h"
#include "color/lut3d.h"

namespace tintra {

struct TableTarget {
  // X, Y, Z in cd/m² of an input, each channel 0…1 of full scale as a .cube reader takes it.
  std::function<PanelXyz(const Rgb& input)> xyzOf;
  PanelXyz white{};  // cd/m², the reference of CIELAB for this target
  // How far a colour shown is from the colour aimed at (both cd/m²), as this target's users judge
  // it, and the name the log gives that measure.
  std::function<double(const PanelXyz& aim, const PanelXyz& shown)> difference;
  std::string differenceName;
  // cd/m²: a patch aimed darker than this is neither judged nor corrected, one code step there
  // costing more than any correction could gain.
  double judgedFrom = 0.0;
};

// The standard's own target: (X, Y, Z) = L · M · (R^e, G^e, B^e) with its primaries' matrix M and
// transfer exponent e, for a white of `targetLuminance` cd/m².
TableTarget StandardTableTarget(ColorStandard standard, int targetLuminance);

// The input of grid index i along one axis of a .cube table: i / (size − 1) of full scale.
double GridInput(int index);

}  // namespace tintra
