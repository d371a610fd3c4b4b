// One move of the white-point search: new gains from the measured white and the row's target.
#pragma once

#include "monitor/monitor_reply.h"

namespace tintra {

struct WhiteGainInput {
  GainTriple gains;        // the gains the reading was taken with
  double luminance;        // measured Y, cd/m²
  double uPrime, vPrime;   // measured u', v'
  double targetLuminance;  // the row's target less the back-off, cd/m²
  double targetU, targetV;
  bool dCinemaSpace;  // colour space 5 moves the luminance a third as far
};

struct WhiteGainMove {
  GainTriple next;  // not yet limited to 0…255
  double dY;        // the luminance error in gain steps, after the saturation transfer
  bool pass;        // false when red had to drop back from full with blue (the back-off)
  bool backedOff;   // the target luminance of later readings is 2 cd/m² lower
};

// Gain steps per unit of u' and v' and per unit of the square-root luminance difference.
inline constexpr double kGainPerU = 400.0;
inline constexpr double kGainPerV = 700.0;
inline constexpr double kGainPerRootLuminance = 10.0;
inline constexpr int kMaxGain = 255;
inline constexpr int kBackedOffRed = 250;
inline constexpr int kBackoffStep = 2;  // cd/m² per back-off

// dY = -10 (√Y - √Yt), 0 within 1 (a third in D-Cinema); red -= 400 du, green += 400 du,
// blue += 700 dv, plus dY each, rounded away from the old gain; a negative blue lifts the others;
// an excess over 255 moves to the other two while |dY| < 50; red and blue both full with no
// luminance error left backs the luminance off.
WhiteGainMove NextWhiteGains(const WhiteGainInput& input);

// Each gain limited to 0…255.
GainTriple LimitedGains(const GainTriple& gains);

}  // namespace tintra
