// Comparing computed numbers with reference values within a stated tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

namespace tintra::test {

// Accepts |actual − expected| ≤ max(absolute, relative·|expected|).
struct Tolerance {
  double absolute = 0.0;
  double relative = 0.0;
};

inline ::testing::AssertionResult IsClose(double actual, double expected, Tolerance tolerance) {
  const double allowed = std::max(tolerance.absolute, tolerance.relative * std::abs(expected));
  if (std::abs(actual - expected) <= allowed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << actual << ", expected " << expected << " ± " << allowed;
}

}  // namespace tintra::test
