// The colour-temperature calibration: searches the red, green and blue gains of every ticked
// white row until the measured white matches the row's target, in the native colour space and
// then in each colour space selected for it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "calibration/calibration_context.h"
#include "calibration/white_gain_step.h"

namespace tintra {

// The bit fields of OperationStep while this calibration runs.
struct WhiteSearchStep {
  int iteration = 0;   // bits 0–7: 0 sets the row up; n ≥ 1 is the n-th reading of the row
  int row = 0;         // bits 8–11: white row 0…6
  int colorSpace = 0;  // bits 12–15: ColorSpaceId

  static WhiteSearchStep of(std::uint32_t word);
  std::uint32_t word() const;
};

// A white row as the search accepted it.
struct AcceptedWhite {
  int colorSpace;
  int row;
  GainTriple gains;
  ColorReading reading;      // with its differences to the row's target
  int iterations;            // readings taken for the row
  int temperatureMiss;       // |T − T_row|, K
  double dY;                 // the search's last luminance error, in gain steps
  double chromaticityError;  // distance from the target in u'v'
  bool reached;              // on target, or as bright as the panel gets at that white
};

class ColorTemperatureCalibration {
 public:
  static constexpr int kSearchSlots = 256;
  static constexpr int kIterationLimit = 200;

  // One step per meter reading while OperationCode is 10.
  void StepColorTemperature(CalibrationContext& context);

  // Told of every accepted row (the terminal front end prints them).
  std::function<void(const AcceptedWhite&)> onAccepted;
  // Why the latest run failed; none while it runs or when it did not fail.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void startStep(CalibrationContext& context);
  void newColorSpaceStep(CalibrationContext& context, const WhiteSearchStep& step);
  void selectRow(CalibrationContext& context, WhiteSearchStep step);
  void measurementStep(CalibrationContext& context, WhiteSearchStep step);
  GainTriple startingGains(CalibrationContext& context, int row);
  void readRowTarget(CalibrationContext& context, int row);
  // `i` is the search slot of the accepted reading.
  void accept(CalibrationContext& context, WhiteSearchStep step, int i, const WhiteGainMove& move,
              int bouncing);
  void endColorSpaceAccepted(CalibrationContext& context, WhiteSearchStep step);
  void endColorSpaceUnticked(CalibrationContext& context, WhiteSearchStep step);
  // The last colour space done: the gains saved, then the run goes on.
  void finishWhitePoints(CalibrationContext& context);
  // Logs why the run fails, keeps it and ends the run.
  void fail(CalibrationContext& context, const std::string& reason);
  void reportUnreached(CalibrationContext& context, const AcceptedWhite& row);
  // `unreached` marks the temperature cell of a row accepted off its target.
  void showWhiteResult(CalibrationContext& context, int row, bool unreached = false) const;

  std::array<ColorReading, kSearchSlots> SearchReadings{};
  std::array<GainTriple, kSearchSlots> SearchGains{};
  std::array<ColorReading, kWhiteRowCount> WhiteResults{};
  int LuminanceBackoff = 0;  // cd/m² off the row's target luminance
  std::optional<std::string> failure_;
};

// The next colour space after `colorSpace` selected in `mask` (bit k selects k + 1); none past 6.
std::optional<int> NextSelectedColorSpace(int colorSpace, std::uint8_t mask);

}  // namespace tintra
