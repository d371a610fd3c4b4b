// The quick LUT (its own operation code): a few hundred patches measured once in the native
// colour space, a model of the panel fitted to them, and from it the 17 × 17 × 17 table of every
// selected standard, written as the colour-space calibration writes its tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calibration/color_space_calibration.h"
#include "calibration/quick_lut/lut_inversion.h"
#include "calibration/quick_lut/panel_model.h"
#include "calibration/quick_lut/warm_up_watch.h"

namespace tintra {

// OperationStep of the quick LUT: bits 0–9 the patch being measured, bits 12–14 the phase,
// bits 24–27 the standard whose table is checked.
struct QuickLutStep {
  // Set-up, then white and grey in turn until the panel is steady, the plan, a check per table.
  enum class Phase { SetUp = 0, WarmUpWhite = 1, WarmUpGrey = 2, Measure = 3, Check = 4 };
  Phase phase = Phase::SetUp;
  int patch = 0;
  int standard = 0;

  static QuickLutStep Decode(std::uint32_t word);
  std::uint32_t encode() const;
};

// What the run keeps between its steps (owned by the main window).
struct QuickLutRun {
  Millis startedAt = 0;
  std::vector<WarmUpSample> warmUp;
  std::vector<LutTriple> plan;
  std::vector<PatchReading> readings;  // in the order of the plan
  std::vector<QuickLutTable> tables;   // by standard index; empty for those not selected
  std::string failure;                 // why the last run failed, when it failed here
};

// Steps a run: the plan's patches, plus one check reading of each table's white.
std::int32_t QuickLutProgressTotal(int colorSpaceCount);

// One call per completion tick while the quick LUT runs. Returns the timer to arm, or nothing
// when the run failed (the failure ending arms its own).
std::optional<TimerRequest> StepQuickLut(ColorSpaceContext& context, QuickLutRun& run);

}  // namespace tintra
