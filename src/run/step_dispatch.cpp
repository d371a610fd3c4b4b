#include "run/step_dispatch.h"

#include <cassert>
#include <climits>

#include "run/operation_codes.h"

namespace tintra {
namespace {

// One test of the list: the codes first…last, or the measurement progress for all codes below 9.
struct Row {
  int first;
  int last;
  bool progress = false;
};

constexpr int kBelowMeasurementCodes = 8;

constexpr Row kRows[] = {
    {kMeasureGamma, kMeasureGamma},
    {kMeasureColor, kMeasureColor},
    {kMeasureColorTemperature, kMeasureColorTemperature},
    {kVerify, kVerify},
    {kVerifyHdr, kVerifyHdr},
    {kMatchMeter, kMatchMeter},
    {INT_MIN, kBelowMeasurementCodes, true},
    {kCalibrateColorTemperature, kCalibrateColorTemperature},
    {kStartGammaCalibration, kStartGammaCalibration},
    {kCalibrateGamma, kCalibrateGamma},
    {kCalibrateUniformity, kCalibrateUniformity},
    {kCalibrateColorSpace, kCalibrateColorSpace},
    {kCalibrateQuickLut, kCalibrateQuickLut},
    {kReadRgbGains, kReadRgbGains},
    {kRemeasureGamma, kRemeasureGamma},
    {kRefineLut, kRefineLut},
    {kCheckWarmUp, kCheckWarmUp},
    {kChangeInputSource, kChangeInputSource},
    // The two ADC calibrations share one test: a hand-over from 21 to 22 waits for the next tick.
    {kCalibrateAdcRgb, kCalibrateAdcYpbpr},
    {kSingleMeasurement, kSingleMeasurement},
    {kAging, kAging},
};

[[maybe_unused]] bool listed(int code) {
  for (const Row& row : kRows) {
    if (!row.progress && code >= row.first && code <= row.last) return true;
  }
  return false;
}

}  // namespace

void StepDispatch::add(int operationCode, Step step) {
  assert(listed(operationCode) && "a step the dispatch list never tests would never run");
  steps_[operationCode] = std::move(step);
}

void StepDispatch::run(const int& operationCode) const {
  for (const Row& row : kRows) {
    const int code = operationCode;
    if (code < row.first || code > row.last) continue;
    if (row.progress) {
      measureProgress_();
    } else if (auto step = steps_.find(code); step != steps_.end()) {
      step->second();
    }
  }
}

}  // namespace tintra
