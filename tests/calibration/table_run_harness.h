// A table run (the colour-space search's or the quick LUT's) on its own: its run environment
// over a given loop and monitor link, the Calibration page's colour-space controls, and what the
// window does at a failure (counted) or a stop.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "calibration/table_run.h"
#include "pages/calibration_ids.h"
#include "platform/controls.h"
#include "platform/log_sink.h"
#include "platform/prompts.h"
#include "platform/serial_link.h"
#include "platform/sound.h"
#include "run/procedure_runner.h"

namespace tintra {

class TableRunHarness {
 public:
  TableRunHarness(EventLoop& loop, SerialLink& link, const std::filesystem::path& workFolder,
                  std::int32_t progressTotal)
      : runner(loop, [] {}),
        folder(workFolder),
        tables(TableRunContext{
            {loop, log, sound, prompts, link, nullptr, reading, runner, [] { return true; },
             [] { return true; }, [this](bool enable, ControlLock) { unlocks += enable ? 1 : 0; }},
            {list, choice, progress, text},
            [this] { return inputs; },
            this->folder,
            monitorId,
            run,
            [this] {
              ++failures;
              runner.state().OperationCode = kIdle;
            },
            [this](RunEnd) {
              runner.state().OperationCode = kIdle;
              return std::string("closed");
            },
            [this](int level) { keptBacklight = level; },
        }) {
    SetUpColorSpaceList(list);
    for (const char* name : calib::kStandardChoiceNames) choice.addItem(name);
    progress.setRange(0, progressTotal);
    runner.state().ProgressTotal = progressTotal;
  }

  RecordingLog log;
  RecordingSound sound;
  ScriptedPrompts prompts;
  ProcedureRunner runner;
  ColorReading reading;
  ColorSpaceInputs inputs;
  CalibrationRun run;
  ListView list{calib::kColorSpaceList};
  ComboBox choice{calib::kColorSpaceChoice};
  ProgressBar progress{calib::kProgress};
  Edit text{calib::kProgressText};
  int failures = 0;  // the window's failure ending
  int unlocks = 0;
  std::optional<int> keptBacklight;  // with the calibration data
  std::filesystem::path folder;
  std::string monitorId = "BENCH";
  TableRun tables;
};

}  // namespace tintra
