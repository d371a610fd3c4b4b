#include "sim/panel/matrix3.h"

namespace tintra::sim {

Vector3 Multiply(const Matrix3& m, const Vector3& v) {
  Vector3 out{};
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
  return out;
}

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
  Matrix3 out{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
  return out;
}

Matrix3 Inverse(const Matrix3& m) {
  // inverse = adjugate / determinant; cofactor (r, c) built from the two other rows and columns.
  Matrix3 out{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      out[r][c] = m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
    }
  }
  const double determinant = m[0][0] * out[0][0] + m[0][1] * out[1][0] + m[0][2] * out[2][0];
  for (auto& row : out)
    for (double& value : row) value /= determinant;
  return out;
}

Matrix3 MatrixFromPrimaries(const std::array<Chromaticity, 3>& primaries, const Vector3& white) {
  // Columns are the primaries' XYZ at Y = 1 (x/y, 1, (1-x-y)/y), scaled so that R = G = B = 1
  // gives the white: scales = columns⁻¹ · white.
  Matrix3 columns{};
  for (int c = 0; c < 3; ++c) {
    const auto [x, y] = primaries[c];
    columns[0][c] = x / y;
    columns[1][c] = 1.0;
    columns[2][c] = (1.0 - x - y) / y;
  }
  const Vector3 scales = Multiply(Inverse(columns), white);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) columns[r][c] *= scales[c];
  return columns;
}

}  // namespace tintra::sim
