// The 3 × 3 matrix helpers of colorimetry.
#include "color/matrix3.h"

#include <gtest/gtest.h>

#include "color/colorimetric_data.h"

namespace tintra {
namespace {

TEST(Matrix3, MultipliesRowsByTheVector) {
  const Matrix3 m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
  EXPECT_EQ(Multiply(m, {1, 0, -1}), (Vector3{-2, -2, -3}));
  EXPECT_EQ(Multiply(m, {0, 1, 0}), (Vector3{2, 5, 8}));
}

TEST(Matrix3, InverseUndoesEveryStandardMatrix) {
  for (const Matrix3& m : StandardMatrices) {
    const Matrix3 inverse = Inverse(m);
    for (const Vector3& v : {Vector3{1, 0, 0}, Vector3{0.2, 0.7, 0.4}, Vector3{1, 1, 1}}) {
      const Vector3 back = Multiply(inverse, Multiply(m, v));
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], v[i], 1e-12);
    }
  }
}

}  // namespace
}  // namespace tintra
