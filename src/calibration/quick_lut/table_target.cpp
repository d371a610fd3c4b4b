#include "calibration/quick_lut/table_target.h"

#include <algorithm>
#include <cmath>

#include "color/ciede2000.h"
#include "color/matrix3.h"
#include "files/cube_file_writer.h"

namespace tintra {

TableTarget StandardTableTarget(ColorStandard standard, int targetLuminance) {
  const double exponent = TransferExponent(standard);
  const Matrix3& matrix = StandardMatrix(standard);
  const double luminance = targetLuminance;
  TableTarget target;
  target.xyzOf = [exponent, matrix, luminance](const Rgb& input) {
    Vector3 light{};
    for (int c = 0; c < 3; ++c) light[c] = std::pow(std::clamp(input[c], 0.0, 1.0), exponent);
    const Vector3 xyz = Multiply(matrix, light);
    return PanelXyz{xyz[0] * luminance, xyz[1] * luminance, xyz[2] * luminance};
  };
  const PanelXyz white = target.xyzOf({1.0, 1.0, 1.0});
  target.white = white;
  target.difference = [white](const PanelXyz& aim, const PanelXyz& shown) {
    const Tristimulus reference{white[0], white[1], white[2]};
    return Ciede2000(LabFromXyz({aim[0], aim[1], aim[2]}, reference),
                     LabFromXyz({shown[0], shown[1], shown[2]}, reference))
        .deltaE;
  };
  target.differenceName = "ΔE00";
  return target;
}

double GridInput(int index) {
  return static_cast<double>(index) / (kCubeSize - 1);
}

}  // namespace tintra
