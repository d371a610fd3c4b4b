#include "calibration/data_copy.h"

#include "calibration/run_progress.h"
#include "color/color_space.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_readback.h"
#include "pages/calibration_ids.h"
#include "pages/calibration_page.h"
#include "platform/prompts.h"
#include "platform/sound.h"
#include "run/operation_codes.h"

namespace tintra {
namespace {

enum Stage : std::int32_t {
  kSaveAndBacklight = 0,
  kEnterColorSpaces,
  kWhiteRows,
  kEnterGammaTables,
  kGammaChunks,
  kPause,
  kProcessingOn,
  kSpare,
  kBackToColorSpace0,
  kEnd,
};

// Timer-7 delay after each stage's step, in ms (none after the end).
constexpr Millis kStageDelay[] = {1000, 100, 500, 500, 300, 3000, 1000, 10, 10};

constexpr std::uint32_t kSaveNothing = 0x00;  // the monitor stores nothing yet
constexpr std::uint32_t kSaveAll = 0xFF;
constexpr std::uint32_t kProcessingBypassed = 1;
constexpr std::uint32_t kProcessingEnabled = 0;
constexpr std::uint32_t kRestoredTemperature = 6500;  // not flagged: the monitor's own preset
constexpr std::uint32_t kCalibrationFlag = 0x8000;
constexpr std::uint32_t kDCinemaPreset = 11000;
constexpr int kLastWhiteIndex = 7;  // CopyIndex of white row 6
constexpr int kChunkEntries = 4;
constexpr int kChunksPerTable = kGammaTableSize / kChunkEntries;

constexpr Millis kAfterSave = 1000;
constexpr Millis kAfterTemperature = 1000;
constexpr Millis kAfterGains = 1000;
constexpr Millis kAfterColorSpace = 5000;
constexpr Millis kAfterProcessingChange = 4000;
constexpr Millis kAfterTable = 4000;
constexpr Millis kAfterPlay = 1000;
constexpr Millis kIdleCycleRestart = 1000;

constexpr const char* kCopiedMessage =
    "Calibration data is copied successfully.\n Please restart monitor.";
constexpr const char* kMonitorSilentMessage =
    "Copying calibration data stopped: the monitor does not answer.";
constexpr const char* kUnconfirmedMessage =
    "Read-back of the white gains: the monitor did not answer, so the copy is not confirmed.";
constexpr const char* kNotKeptMessage =
    "Calibration data is not copied: the monitor did not keep what was written.\n";

void send(DataCopyContext& c, MonitorCommand command, std::uint32_t value, Millis sleepMs) {
  SendMonitorCommand(c.monitor, c.OperationCode, command, value, sleepMs);
}

// "Native 6500K": a colour space and a white row as the log names them.
std::string rowName(const DataCopyContext& c, int space, int row) {
  return std::string(ColorSpaceName(static_cast<ColorSpaceId>(space))) + " " +
         c.whiteTargets[static_cast<std::size_t>(row)].name;
}

}  // namespace

bool HoldsWhiteGains(const CalibrationData& data, int space, int row) {
  if (space < 0 || space >= kDataColorSpaces || row < 0 || row >= kWhiteRowCount) return false;
  const RgbBytes& gains = data.WhiteGainTable[space][row];
  return (data.WhiteGainLoaded[space][row] & 1) && gains != RgbBytes{0, 0, 0};
}

bool HoldsDataToCopy(const CalibrationData& data) {
  if (data.BacklightValue != kNoBacklight) return true;
  for (int space = 0; space < kDataColorSpaces; ++space) {
    if (data.GammaTableLoaded[space]) return true;
    for (int row = 0; row < kWhiteRowCount; ++row)
      if (HoldsWhiteGains(data, space, row)) return true;
  }
  return false;
}

void DataCopy::Start(const CalibrationData& data) {
  data_ = data;
  CopyStage = kSaveAndBacklight;
  CopyIndex = 0;
  CopyColorSpace = 0;
  CopyProgress = 0;
  running_ = true;
  unconfirmed_ = false;
  lastEnd_.reset();
}

std::optional<int> DataCopy::nextWhiteSpace(int after) const {
  for (int space = after + 1; space < kDataColorSpaces; ++space)
    if (data_.WhiteGainLoaded[space][0] & 1) return space;
  return std::nullopt;
}

std::optional<int> DataCopy::nextGammaSpace(int after) const {
  for (int space = after + 1; space < kDataColorSpaces; ++space)
    if (data_.GammaTableLoaded[space]) return space;
  return std::nullopt;
}

void DataCopy::StepDataCopy(DataCopyContext& c) {
  if (!running_) return;
  ShowRunProgress(c.page, CopyProgress, c.ProgressTotal);
  // The copy reads no replies of its own; a poll each step answers whether anybody listens.
  if (!c.monitorAnswers(static_cast<int>(ReadMonitorReply(c.monitor).size()))) {
    endEarly(c, CopyEnd::MonitorSilent, kMonitorSilentMessage);
    return;
  }
  QueryMonitor(c.monitor, MonitorCommand::Poll);

  const std::int32_t stage = CopyStage;
  Millis next = stage >= 0 && stage < kEnd ? kStageDelay[stage] : 0;
  switch (stage) {
    case kSaveAndBacklight:
      send(c, MonitorCommand::SaveEeprom, kSaveNothing, kAfterSave);
      if (data_.BacklightValue != kNoBacklight)
        send(c, MonitorCommand::SetBacklight, static_cast<std::uint32_t>(data_.BacklightValue),
             kAfterSave);
      CopyStage = kEnterColorSpaces;
      break;
    case kEnterColorSpaces:
      CopyIndex = 0;
      CopyColorSpace = 0;
      send(c, MonitorCommand::SetCscGamma, kProcessingBypassed, kAfterProcessingChange);
      send(c, MonitorCommand::SetMonitorColorSpace, 0, kAfterColorSpace);
      CopyStage = kWhiteRows;
      break;
    case kWhiteRows:
      if (!copyWhiteRow(c)) return;
      break;
    case kEnterGammaTables:
      startGammaTables(c);
      break;
    case kGammaChunks:
      copyGammaChunk(c);
      break;
    case kPause:
      CopyStage = kProcessingOn;
      break;
    case kProcessingOn:
      send(c, MonitorCommand::SetCscGamma, kProcessingEnabled, kAfterProcessingChange);
      CopyStage = kSpare;
      CopyIndex = 0;
      break;
    case kSpare:
      CopyStage = kBackToColorSpace0;
      CopyIndex = 0;
      break;
    case kBackToColorSpace0:
      CopyIndex = 0;
      CopyColorSpace = 0;
      CopyStage = kEnd;
      c.monitor.loop.setTimer(kDataCopyTimer, next);
      next = 0;
      send(c, MonitorCommand::SetMonitorColorSpace, 0, kAfterColorSpace);
      break;
    default:
      finish(c);
      break;
  }
  if (next > 0) c.monitor.loop.setTimer(kDataCopyTimer, next);
  ++CopyIndex;
  ++CopyProgress;
}

// One white row of colour space CopyColorSpace per step (CopyIndex 1 to 7 for rows 0 to 6); the
// gains are read back, as nothing else would tell a write the monitor did not keep.
bool DataCopy::copyWhiteRow(DataCopyContext& c) {
  const int k = CopyIndex;
  const int space = CopyColorSpace;
  if (k == 1)
    send(c, MonitorCommand::SetColorTemperature, WhiteRowTemperatureCode(c.whiteTargets[0], true),
         kAfterTemperature);
  const int row = k - 1;
  const bool loaded = space >= 0 && space < kDataColorSpaces && row >= 0 && row < kWhiteRowCount &&
                      (data_.WhiteGainLoaded[space][row] & 1);
  if (loaded && !HoldsWhiteGains(data_, space, row)) {
    c.monitor.log.LogLine(kLogSystem, rowName(c, space, row) +
                                          ": the data holds no gains; the monitor keeps its own.");
  } else if (loaded) {
    const std::uint32_t temperature = k == kLastWhiteIndex
                                          ? kDCinemaPreset | kCalibrationFlag
                                          : WhiteRowTemperatureCode(c.whiteTargets[row], true);
    send(c, MonitorCommand::SetColorTemperature, temperature, kAfterTemperature);
    const RgbBytes& gains = data_.WhiteGainTable[space][row];
    send(c, MonitorCommand::RgbGain, PackRgb(gains[0], gains[1], gains[2]), kAfterGains);
    const std::string what = rowName(c, space, row);
    // No reply proves nothing either way: a monitor gone silent ends the copy at the next
    // step's poll, and one that answers nothing else leaves the copy unconfirmed at its end.
    const auto kept = ReadBackRgbGains(c.monitor);
    if (!kept) {
      unconfirmed_ = true;
    } else if (const auto mismatch = GainsMismatch(what, {gains[0], gains[1], gains[2]}, kept)) {
      endNotKept(c, *mismatch);
      return false;
    }
  }
  if (k >= kLastWhiteIndex) {
    CopyIndex = 0;
    if (const auto next = nextWhiteSpace(space)) {
      CopyColorSpace = *next;
      send(c, MonitorCommand::SetMonitorColorSpace, static_cast<std::uint32_t>(*next),
           kAfterColorSpace);
    } else {
      CopyStage = kEnterGammaTables;
    }
  }
  return true;
}

// Only tables the file held are sent: a table of zeros would overwrite the monitor's own.
void DataCopy::startGammaTables(DataCopyContext& c) {
  CopyIndex = 0;
  const auto first = nextGammaSpace(-1);
  if (!first) {
    CopyStage = kPause;
    return;
  }
  CopyColorSpace = *first;
  CopyStage = kGammaChunks;
  send(c, MonitorCommand::SetNativeColorSpace, static_cast<std::uint32_t>(*first),
       kAfterColorSpace);
}

// Four entries of table CopyColorSpace per step (CopyIndex 1 to 64).
void DataCopy::copyGammaChunk(DataCopyContext& c) {
  const int k = CopyIndex;
  const int space = CopyColorSpace;
  if (space >= 0 && space < kDataColorSpaces && k >= 1 && k <= kChunksPerTable)
    SendGammaChunk(c.monitor, c.OperationCode, data_.GammaTables[space], kChunkEntries * (k - 1));
  if (k >= kChunksPerTable) {
    CopyIndex = 0;
    c.monitor.loop.sleep(kAfterTable);
    if (const auto next = nextGammaSpace(space)) {
      CopyColorSpace = *next;
      send(c, MonitorCommand::SetNativeColorSpace, static_cast<std::uint32_t>(*next),
           kAfterColorSpace);
    } else {
      CopyStage = kPause;
    }
  }
}

void DataCopy::finish(DataCopyContext& c) {
  if (unconfirmed_) {
    endNotKept(c, kUnconfirmedMessage);
    return;
  }
  c.OperationCode = kIdle;
  CopyIndex = 0;
  running_ = false;
  lastEnd_ = CopyEnd::Completed;
  send(c, MonitorCommand::PlayMonitor, 0, kAfterPlay);
  c.unlockControls();
  send(c, MonitorCommand::SaveEeprom, kSaveAll, kAfterSave);
  send(c, MonitorCommand::SetColorTemperature, kRestoredTemperature, kAfterTemperature);
  c.monitor.loop.setTimer(kRequestTimer, kIdleCycleRestart);
  c.prompts.showMessage({kCopiedMessage, "", MessageButtons::Ok, MessageIcon::None});
}

void DataCopy::endNotKept(DataCopyContext& c, const std::string& why) {
  endEarly(c, CopyEnd::NotKept, why);
  c.prompts.showMessage({kNotKeptMessage + why, "", MessageButtons::Ok, MessageIcon::Error});
}

void DataCopy::endEarly(DataCopyContext& c, CopyEnd end, const std::string& why) {
  c.OperationCode = kIdle;
  running_ = false;
  lastEnd_ = end;
  c.page.setProgressText(calib::kReadyText);
  c.unlockControls();
  c.sound.play(kErrorSound, false);
  c.monitor.log.LogLine(kLogSystem, why);
  c.monitor.loop.setTimer(kRequestTimer, kIdleCycleRestart);
}

}  // namespace tintra
