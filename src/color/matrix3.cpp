// 3 × 3 matrices of colorimetry.
#include "color/matrix3.h"

#include <cstddef>

namespace tintra {

Vector3 Multiply(const Matrix3& m, const Vector3& v) {
  Vector3 out{};
  for (std::size_t row = 0; row < 3; ++row) {
    out[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
  }
  return out;
}

Matrix3 Inverse(const Matrix3& m) {
  Matrix3 c{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t r1 = (r + 1) % 3, r2 = (r + 2) % 3, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
      c[k][r] = m[r1][k1] * m[r2][k2] - m[r1][k2] * m[r2][k1];  // transposed: the adjugate
    }
  }
  const double determinant = m[0][0] * c[0][0] + m[0][1] * c[1][0] + m[0][2] * c[2][0];
  for (auto& row : c) {
    for (double& value : row) value /= determinant;
  }
  return c;
}

}  // namespace tintra
