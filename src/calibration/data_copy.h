// Writing calibration data loaded from a file into the monitor, one stage step per tick of the
// data-copy timer: the backlight, the white gains of each colour space and white row, and the
// gamma tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "calibration/white_targets.h"
#include "files/calibration_data.h"
#include "monitor/monitor_link.h"

namespace tintra {

class Ccalib;
class Prompts;
class Sound;

struct DataCopyContext {
  int& OperationCode;
  const std::int32_t& ProgressTotal;  // the steps the Calibration page's "Copy" planned
  MonitorLink monitor;
  Prompts& prompts;
  Sound& sound;
  Ccalib& page;
  const WhiteTargets& whiteTargets;
  // Counts one poll reply's bytes as the monitor's sign of life; false once its lamp is dark.
  std::function<bool(int monitorBytes)> monitorAnswers;
  // The controls the copy locked, usable again.
  std::function<void()> unlockControls;
};

enum class CopyEnd { Completed, MonitorSilent };

class DataCopy {
 public:
  // Starts a copy of `data` at stage 0. The copy works from its own copy of the data, so that a
  // file loaded meanwhile cannot mix into it.
  void Start(const CalibrationData& data);
  // One step; re-arms the data-copy timer while the copy goes on.
  void StepDataCopy(DataCopyContext& context);

  bool running() const { return running_; }
  std::optional<CopyEnd> lastEnd() const { return lastEnd_; }

  std::int32_t CopyStage = 0;
  std::int32_t CopyIndex = 0;       // white row + 1, or gamma chunk + 1
  std::int32_t CopyColorSpace = 0;  // ColorSpaceId being copied
  std::int32_t CopyProgress = 0;    // steps done

 private:
  void copyWhiteRow(DataCopyContext& c);
  void startGammaTables(DataCopyContext& c);
  void copyGammaChunk(DataCopyContext& c);
  void finish(DataCopyContext& c);
  void endSilent(DataCopyContext& c);
  std::optional<int> nextWhiteSpace(int after) const;
  std::optional<int> nextGammaSpace(int after) const;

  CalibrationData data_;
  bool running_ = false;
  std::optional<CopyEnd> lastEnd_;
};

}  // namespace tintra
