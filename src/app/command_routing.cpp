// The commands the pages and dialogs post to the main window, with their guards, and Enter in
// the Cal. ID box.
#include <cstdio>

#include "app/tintra_dlg.h"
#include "meters/jeti/jeti_library.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_readback.h"
#include "monitor/monitor_text.h"
#include "pages/calibration_ids.h"
#include "pages/measure_ids.h"
#include "pages/setup_ids.h"

namespace tintra {

using namespace main_window;

namespace {

constexpr int kCalibrationIdSettle = 500;

}  // namespace

void CTintraDlg::OnCalibrationIdEnter() {
  auto& box = controls_.get<Edit>(kCalibrationId);
  box.selectAll();
  // The ID names saved files and goes to the monitor, which stores one byte a character.
  const auto id = MonitorCharacters(box.text(), kCalibrationIdLength);
  if (!id) {
    env_.sound.play(kErrorSound, false);
    log_.LogLine(kLogSystem, kCalibrationIdCharactersMessage);
    return;
  }
  MonitorId = *id;
  calibration_.data.CalibrationId = MonitorId;
  if (!lamps_.monitorLit()) {
    env_.sound.play(kErrorSound, false);
    log_.LogLine(kLogSystem, "Monitor is not connected.");
    return;
  }
  MonitorLink link = monitor();
  SetMonitorCalibrationId(link, MonitorId);
  sleep(kCalibrationIdSettle);
  if (const auto mismatch = CalibrationIdMismatch(MonitorId, ReadBackCalibrationId(link))) {
    env_.sound.play(kErrorSound, false);
    log_.LogLine(kLogSystem, *mismatch);
    return;
  }
  log_.LogLine(kLogSystem, "Changed Monitor ID");
}

bool CTintraDlg::requireMonitor() {
  if (lamps_.monitorLit()) return true;
  env_.sound.play(kErrorSound, false);
  log_.LogLine(kLogSystem, "Monitor is not connected.");
  return false;
}

bool CTintraDlg::requireMeter() {
  return RequireConnection(true, lamps_.meterLit(), log_, env_.sound);
}

bool CTintraDlg::requireBoth() {
  return RequireConnection(lamps_.monitorLit(), lamps_.meterLit(), log_, env_.sound);
}

bool CTintraDlg::PreTranslateMessage(int group, int value) {
  if (!pagesCreated()) return false;
  switch (group) {
    case kMeasureGroup:
      if (value == measure::kStartOrStopCommand) {
        if (uniformity_->running()) {
          uniformity_->Stop();
        } else {
          measurement_->StartOrStopMeasurement();
        }
      }
      if (value == measure::kPositionCommand) measurement_->AdvanceProbePosition();
      if (value == measure::kReportCommand) SaveMeasurementReport();
      if (value == measure::kVerifyCommand) StartOrStopVerification();
      return true;
    case kCalibrationGroup:
      switch (value) {
        case calib::kCalibrateCommand:
          StartOrStopCalibration();
          return true;
        case 3:
          return gainReadBack_->Start();
        case 4:
          if (!requireBoth()) return false;
          manualGains();
          return true;
        case 5: {
          if (!requireBoth()) return false;
          const int level = calib_->backlightBoxValue();
          send(MonitorCommand::SetBacklight, static_cast<std::uint32_t>(level), 10);
          calib_->backlightLevel = static_cast<std::int8_t>(level);
          return true;
        }
        case 6:
          return inputSource_->Start();
        case 7:
          showColorSpaceEntry(0);
          return true;
        case calib::kCopyDataCommand:
          return startDataCopy();
        case calib::kDataLoadedCommand:
          controls_.get<Edit>(kCalibrationId).setText(calibration_.data.CalibrationId);
          return true;
        case 12: {
          SetWhiteTargetLuminance(whiteTargets_, calib_->targetLuminance);
          ShowWhiteTargetLuminance(calib_->controls().get<ListView>(calib::kWhiteList),
                                   whiteTargets_);
          return true;
        }
        default:
          return true;  // the procedures behind the other commands join with their pages
      }
    case kSetupGroup:
      if (value >= 0 && value <= 7) {
        if (!requireMonitor()) return false;
        patternCommand(value);
        return true;
      }
      if (value == 8) {
        if (!requireMeter()) return false;
        k10_.selectCalFile(setup_->controls().get<ComboBox>(setup::kCalFile).selection());
        return true;
      }
      if (value == 9) {
        const int position = setup_->controls().get<ComboBox>(setup::kColorSpaceStep).selection();
        calib_->colorSpaceStep = static_cast<int>(8.0 / (position + 1) + 0.5);
        calib_->RefreshColorSpaceOptions();
      }
      if (value == setup::kCorrectionCommand) correctionChosen();
      return true;
    case kSaveNowGroup:
      if (!requireMonitor()) return false;
      saveNow(value);
      return true;
    case kWhiteRowGroup: {
      const int row = value & 0x7F;
      if (row < kWhiteRowCount)
        whiteTargets_[static_cast<std::size_t>(row)].ticked = (value & 0x80) != 0;
      return true;
    }
    case kCopyGroup:
      if (value < 1 || value > 3) return true;
      if (!requireMonitor()) return false;
      if (value == 1) readEeprom();
      if (value == 2) ShowCopyConfirmation();
      if (value == 3) writeEeprom();
      return true;
    case kJetiGroup:
      if (value == 1) searchJeti();
      return true;
    case kAgingGroup:
      if (value == 1) return aging_->StartOrStop();
      if (value != 2) return true;
      if (!requireBoth()) return false;
      SaveAgingLines(aging_->lines(), MonitorId, env_.prompts);
      return true;
    default:
      return true;
  }
}

void CTintraDlg::patternCommand(int value) {
  switch (value) {
    case 4:
      send(MonitorCommand::DrawPattern,
           PackRgb(setup_->fullColor(0), setup_->fullColor(1), setup_->fullColor(2)), 1000);
      break;
    case 5:
      sleep(200);
      send(MonitorCommand::CalibrationExecution, kCalibrationExecutionOff, 500);
      send(MonitorCommand::PlayMonitor, 0, 0);
      break;
    case 6:
    case 7:
      send(MonitorCommand::SetCscGamma, value == 7 ? kColorProcessingBypassed : kColorProcessingOn,
           2000);
      break;
    default:  // the four preset patterns
      send(MonitorCommand::DrawTargetMarker, kTargetMarkerHidden, 500);
      send(MonitorCommand::DrawCustomPattern, static_cast<std::uint32_t>(value + 1), 0);
      break;
  }
  setTimer(kRequestTimer, 1000);
}

void CTintraDlg::manualGains() {
  const int row = calib_->selectedRow;
  if (row != lastManualRow_ && row < kWhiteRowCount) {
    send(MonitorCommand::SetColorTemperature,
         WhiteRowTemperatureCode(whiteTargets_[static_cast<std::size_t>(row)], true), 1000);
    lastManualRow_ = row;
  }
  send(MonitorCommand::RgbGain,
       PackRgb(calib_->manualGain(0), calib_->manualGain(1), calib_->manualGain(2)), 10);
}

void CTintraDlg::saveNow(int rows) {
  killTimers(kMeterSetupTimer, kAutoSaveTimer);
  autoSaveCountdown = kAutoSaveSeconds;
  send(MonitorCommand::SaveEeprom, static_cast<std::uint32_t>(rows) | kSaveRowsFlag, 1000);
  setTimer(kRequestTimer, 2000);
}

void CTintraDlg::readEeprom() {
  log_.LogLine(kLogSystem, "Read color data from EEPROM");
  auto& bar = setup_->controls().get<ProgressBar>(setup::kCopyProgress);
  MonitorLink link = monitor();
  ReadEepromImage(link, eepromImage, [&bar](std::size_t done, std::size_t total) {
    bar.setPosition(total == 0 ? 0 : static_cast<int>(done * 100 / total));
  });
}

void CTintraDlg::writeEeprom() {
  log_.LogLine(kLogSystem, "Write color data to EEPROM");
  auto& bar = setup_->controls().get<ProgressBar>(setup::kCopyProgress);
  bar.setPosition(0);
  MonitorLink link = monitor();
  const EepromProgress progress = [&bar](std::size_t done, std::size_t total) {
    bar.setPosition(total == 0 ? 0 : static_cast<int>(done * 100 / total));
  };
  if (!WriteEepromImage(link, eepromImage, progress)) return;
  // Nothing in the protocol acknowledges a byte: what the monitor keeps is read back instead.
  EepromImage kept;
  std::optional<std::string> mismatch;
  if (!ReadEepromImage(link, kept, progress))
    mismatch = "Read-back of the EEPROM did not complete.";
  else
    mismatch = EepromMismatch(eepromImage, kept);
  if (!mismatch) return;
  env_.sound.play(kErrorSound, false);
  log_.LogLine(kLogSystem, *mismatch);
  env_.prompts.showMessage({"The color data did not reach the monitor's EEPROM.\n" + *mismatch, "",
                            MessageButtons::Ok, MessageIcon::Error});
}

void CTintraDlg::searchJeti() {
  log_.LogLine(kLogSystem, "Searching JETI device...");
  auto& state = meters_->state.jeti;
  std::uint32_t count = 0;
  if (!env_.jeti || env_.jeti->JETI_GetNumRadioEx(count) != 0 || count == 0) {
    state.jetiDeviceCount = 0;
    log_.LogLine(kLogSystem, "No matching JETI device found!");
    return;
  }
  state.jetiDeviceCount = count;
  auto& box = setup_->controls().get<ComboBox>(setup::kJetiDevice);
  box.clear();
  for (std::uint32_t device = 0; device < count; ++device) {
    std::int32_t first = 0;
    std::int32_t second = 0;
    if (env_.jeti->JETI_GetSerialRadioEx(device, first, second) != 0) {
      log_.LogLine(kLogSystem, "Could not found Serial number!");
      continue;
    }
    char entry[48];
    std::snprintf(entry, sizeof entry, "%d, %d", first, second);
    box.addItem(entry);
    log_.LogLine(kLogSystem, std::string("Find Device[Serial Number:") + entry + "]");
  }
  box.setSelection(0);
  log_.LogLine(kLogSystem, "Completed serching device");
}

}  // namespace tintra
