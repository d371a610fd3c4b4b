// The quick LUT (its own operation code): a few hundred patches measured once in the native
// colour space, a model of the panel fitted to them, and from it the 17 × 17 × 17 table of every
// selected standard, written as the colour-space calibration writes its tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calibration/quick_lut/backlight_choice.h"
#include "calibration/quick_lut/lut_inversion.h"
#include "calibration/quick_lut/panel_model.h"
#include "calibration/quick_lut/warm_up_watch.h"
#include "calibration/table_run.h"
#include "run/procedure.h"

namespace tintra {

// OperationStep of the quick LUT: bits 0–9 the patch being measured, bits 12–14 the phase,
// bits 24–27 the standard whose table is checked.
struct QuickLutStep {
  // Set-up, then white and grey in turn until the panel is steady, black and the primaries, white
  // at the backlight levels tried, the plan, a check per table.
  enum class Phase {
    SetUp = 0,
    WarmUpWhite = 1,
    WarmUpGrey = 2,
    Measure = 3,
    Check = 4,
    Primaries = 5,
    Backlight = 6,
  };
  Phase phase = Phase::SetUp;
  int patch = 0;
  int standard = 0;

  static QuickLutStep Decode(std::uint32_t word);
  std::uint32_t encode() const;
};

// What the run keeps between its steps.
struct QuickLutRun {
  Millis startedAt = 0;
  std::vector<WarmUpSample> warmUp;
  std::vector<PanelXyz> primaries;  // black, red, green, blue at full backlight
  std::vector<BacklightTry> backlightTries;
  int backlight = kBacklightFull;  // the level the plan is read and the tables are made at
  std::vector<LutTriple> plan;
  std::vector<PatchReading> readings;  // in the order of the plan
  std::vector<QuickLutTable> tables;   // by standard index; empty for those not selected
  int readingsTaken = 0;               // all of them, the warm-up's and the backlight's too
};

// Steps a run: the plan's patches, plus one check reading of each table's white.
std::int32_t QuickLutProgressTotal(int colorSpaceCount);

// One call per completion tick while the quick LUT runs: the engine of QuickLutCalibration.
// Returns the timer to arm, or nothing when the run failed (the failure ending arms its own).
std::optional<TimerRequest> StepQuickLut(TableRun& tables, QuickLutRun& run);

// The quick LUT behind the Procedure interface: its run's memory, and its endings through the
// table run it shares with the colour-space search.
class QuickLutCalibration final : public TableProcedure {
 public:
  static constexpr std::string_view kName = "quick LUT";

  explicit QuickLutCalibration(TableRun& tables)
      : TableProcedure(tables, kName, kCalibrateQuickLut) {}

  const QuickLutRun& run() const { return run_; }

  void step(int operationCode) override;
  // The plan's and the checks' readings: those of the warm-up and of the backlight choice were
  // taken in another state of the panel than the tables describe.
  std::optional<JournalPlace> journalPlaceOfNewestReading() const override;

 private:
  QuickLutRun run_;
};

}  // namespace tintra
