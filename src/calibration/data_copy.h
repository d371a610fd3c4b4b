// Writing calibration data loaded from a file into the monitor, one stage step per tick of the
// data-copy timer: the backlight, the white gains of each colour space and white row, and the
// gamma tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

// Whether `data` holds gains for white row `row` of colour space `space`: loaded, and not all
// zero (a saved file writes zeros for the rows no calibration reached; sent, they would leave the
// preset black).
bool HoldsWhiteGains(const CalibrationData& data, int space, int row);
// Whether a copy of `data` would write anything: a white row's gains, a gamma table or a
// backlight.
bool HoldsDataToCopy(const CalibrationData& data);

// How a copy ended: whole, with the monitor fallen silent, or with a write it did not keep.
enum class CopyEnd { Completed, MonitorSilent, NotKept };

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
  // False when the copy ended because the monitor did not keep the row.
  bool copyWhiteRow(DataCopyContext& c);
  void startGammaTables(DataCopyContext& c);
  void copyGammaChunk(DataCopyContext& c);
  void finish(DataCopyContext& c);
  void endEarly(DataCopyContext& c, CopyEnd end, const std::string& why);
  // Ends with `why` logged and told to the operator in place of the success message.
  void endNotKept(DataCopyContext& c, const std::string& why);
  std::optional<int> nextWhiteSpace(int after) const;
  std::optional<int> nextGammaSpace(int after) const;

  CalibrationData data_;
  bool running_ = false;
  bool unconfirmed_ = false;  // a row's gains could not be read back
  std::optional<CopyEnd> lastEnd_;
};

}  // namespace tintra
