// 3 × 3 matrices of colorimetry: the standards' RGB → XYZ matrices and a meter's correction.
#pragma once

#include <array>

namespace tintra {

using Vector3 = std::array<double, 3>;
// Row-major: m[row][column].
using Matrix3 = std::array<Vector3, 3>;

// m · v.
Vector3 Multiply(const Matrix3& m, const Vector3& v);
// The inverse by cofactors; meant for well-conditioned matrices (no check for a singular one).
Matrix3 Inverse(const Matrix3& m);

}  // namespace tintra
