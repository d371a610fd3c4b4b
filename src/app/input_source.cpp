// Switching the monitor's input source to the one picked on the Calibration page.
#include "app/tintra_dlg.h"
#include "monitor/monitor_commands.h"

namespace tintra {

namespace {

// Source codes by the Calibration page's choice (Digital, RGB, YPbPr): the two monitor families
// whose version begins "QRT" or "ZNK" number their inputs differently.
constexpr std::uint32_t kFamilySourceCodes[] = {15, 10, 8};
constexpr std::uint32_t kOtherSourceCodes[] = {11, 10, 7};

bool numbersInputsByFamily(const std::string& version) {
  const std::string prefix = version.substr(0, 3);
  return prefix == "QRT" || prefix == "ZNK";
}

}  // namespace

void CTintraDlg::StepInputSource() {
  const bool family = numbersInputsByFamily(monitorVersion);
  if (OperationStep == 0) {
    send(MonitorCommand::PlayMonitor, 0, 10);
  } else if (OperationStep == 1) {
    const int mode = calib_->sourceMode;
    if (mode >= 0 && mode <= 2) {
      send(MonitorCommand::SetInputSource,
           family ? kFamilySourceCodes[mode] : kOtherSourceCodes[mode], 10);
    }
  } else {
    OperationCode = kIdle;
    OperationStep = 0;
  }
  ++OperationStep;
  setTimer(kRequestTimer, 100);
}

}  // namespace tintra
