// Whether a white row the search accepted is on its target: the search also accepts a row whose
// gains stopped moving or kept bouncing, however far off it then is.
#pragma once

namespace tintra {

// Largest distance in u'v' from the target chromaticity of a reached white: the search's own
// windows are in u*, v* scaled by the target luminance, which judge a 400 cd/m² row more than
// three times as strictly as a 120 cd/m² one.
inline constexpr double kReachedChromaticity = 0.003;
// Largest luminance error of a reached white, in the search's gain steps of dY (its own window is
// 1, a third of the light's error in D-Cinema). A dY of 0 also stands for a panel that has no
// more light at that white, which the search takes as the best it can do.
inline constexpr double kReachedLuminance = 3.0;

struct WhiteRowReach {
  double chromaticityError;  // distance from the target in u'v'
  bool reached;
};

// From the accepted reading's u', v', the target's and the search's last dY.
WhiteRowReach JudgeWhiteRow(double uPrime, double vPrime, double targetU, double targetV,
                            double dY);

}  // namespace tintra
