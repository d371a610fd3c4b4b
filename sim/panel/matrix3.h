// 3 × 3 linear algebra for the panel model: products, inverse, RGB → XYZ from primaries.
#pragma once

#include <array>

#include "color/colorimetric_data.h"

namespace tintra::sim {

using Vector3 = std::array<double, 3>;

Vector3 Multiply(const Matrix3& m, const Vector3& v);
Matrix3 Multiply(const Matrix3& a, const Matrix3& b);
// Inverse by the adjugate; the matrices here (primaries of real displays) are far from singular.
Matrix3 Inverse(const Matrix3& m);
// RGB → XYZ whose columns have the primaries' chromaticities and sum to `white` (XYZ).
Matrix3 MatrixFromPrimaries(const std::array<Chromaticity, 3>& primaries, const Vector3& white);

}  // namespace tintra::sim
