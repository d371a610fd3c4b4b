#include "calibration/white_row_reach.h"

#include <cmath>

namespace tintra {

WhiteRowReach JudgeWhiteRow(double uPrime, double vPrime, double targetU, double targetV,
                            double dY) {
  const double error = std::hypot(uPrime - targetU, vPrime - targetV);
  return {error, error <= kReachedChromaticity && std::abs(dY) <= kReachedLuminance};
}

}  // namespace tintra
