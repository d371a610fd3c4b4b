// The analogue inputs: converter errors that reach the picture and the auto calibration's
// successive-approximation trim.
#include "sim/monitor/analogue_inputs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tintra::sim {
namespace {

double largestError(const AnalogueInputs& inputs, InputKind kind, Millis now) {
  double worst = 0.0;
  for (int channel = 0; channel < 3; ++channel) {
    const auto r = inputs.residual(kind, channel, now);
    worst = std::max({worst, std::abs(r.offset), std::abs(r.gain)});
  }
  return worst;
}

TEST(AnalogueInputsTest, SourceCodesSelectTheirInputs) {
  EXPECT_EQ(InputKindOfSource(7), InputKind::Ypbpr);
  EXPECT_EQ(InputKindOfSource(8), InputKind::Ypbpr);
  EXPECT_EQ(InputKindOfSource(10), InputKind::Rgb);
  EXPECT_EQ(InputKindOfSource(11), InputKind::Digital);
  EXPECT_EQ(InputKindOfSource(15), InputKind::Digital);
}

TEST(AnalogueInputsTest, UntrimmedConvertersChangeTheLevelsAndDigitalDoesNot) {
  const AnalogueInputs inputs(3);
  const RgbLevel grey{0.5, 0.5, 0.5};
  const RgbLevel digital = inputs.convert(InputKind::Digital, grey, 0);
  EXPECT_EQ(digital.red, 0.5);
  for (InputKind kind : {InputKind::Rgb, InputKind::Ypbpr}) {
    const RgbLevel analogue = inputs.convert(kind, grey, 0);
    const double shift = std::abs(analogue.red - 0.5) + std::abs(analogue.green - 0.5) +
                         std::abs(analogue.blue - 0.5);
    EXPECT_GT(shift, 0.005) << static_cast<int>(kind);
    EXPECT_GT(largestError(inputs, kind, 0), 0.005);
  }
}

TEST(AnalogueInputsTest, TheAutoCalibrationTrimsOneBitAStepUntilTheErrorIsBelowAStep) {
  AnalogueInputs inputs(11);
  EXPECT_FALSE(inputs.startAutoCalibration(InputKind::Digital, 0));
  const double before = largestError(inputs, InputKind::Rgb, 0);
  ASSERT_TRUE(inputs.startAutoCalibration(InputKind::Rgb, 1000));
  EXPECT_TRUE(inputs.calibrating(1000));
  const Millis end = 1000 + AnalogueInputs::kTrimBits * AnalogueInputs::kStepTime;
  EXPECT_EQ(inputs.calibrationEnd(), end);
  // Half-way the coarse bits are decided; the error has shrunk but is not yet gone.
  const double halfWay = largestError(inputs, InputKind::Rgb, 1000 + 4 * AnalogueInputs::kStepTime);
  EXPECT_LT(halfWay, before);
  EXPECT_FALSE(inputs.calibrating(end));
  const double after = largestError(inputs, InputKind::Rgb, end);
  EXPECT_LT(after, 0.0005);  // half a gain step (0.2 / 256 / 2)
  EXPECT_LT(after, halfWay);
  // The other input keeps its errors.
  EXPECT_GT(largestError(inputs, InputKind::Ypbpr, end), 0.005);
  const RgbLevel grey{0.5, 0.5, 0.5};
  const RgbLevel trimmed = inputs.convert(InputKind::Rgb, grey, end);
  EXPECT_NEAR(trimmed.red, 0.5, 0.001);
  EXPECT_NEAR(trimmed.green, 0.5, 0.001);
  EXPECT_NEAR(trimmed.blue, 0.5, 0.001);

  // Trims stored elsewhere and loaded again hold the same correction.
  AnalogueInputs same(11);
  same.setTrims(InputKind::Rgb, inputs.trims(InputKind::Rgb, end));
  EXPECT_DOUBLE_EQ(largestError(same, InputKind::Rgb, 0), after);
}

}  // namespace
}  // namespace tintra::sim
