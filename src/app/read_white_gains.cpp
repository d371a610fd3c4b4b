// Reading the white-point gains of every white row back from the monitor.
#include <cstdio>

#include "app/tintra_dlg.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_reply.h"
#include "pages/calibration_ids.h"

namespace tintra {

// One row per call: select the row's preset, ask for its gains and show them. A missing or
// malformed reply leaves the row's gains as they were. The D-Cinema row selects its own preset
// (11000), or the monitor would answer with the gains of whatever preset it shows.
void CTintraDlg::ReadWhiteGainsStep() {
  const auto row = static_cast<std::size_t>(OperationStep);
  if (row < whiteTargets_.size()) {
    send(MonitorCommand::SetColorTemperature, WhiteRowTemperatureCode(whiteTargets_[row], false),
         1000);
    MonitorLink link = monitor();
    PurgeMonitorLink(link);
    QueryMonitor(link, MonitorCommand::GetRgbGain);
    sleep(200);
    if (auto gains = DecodeRgbGainReply(ReadMonitorReply(link))) {
      auto& list = calib_->controls().get<ListView>(calib::kWhiteList);
      const int values[] = {gains->red, gains->green, gains->blue};
      for (int channel = 0; channel < 3; ++channel) {
        char text[8];
        std::snprintf(text, sizeof text, "%3d", values[channel]);
        list.setItemText(static_cast<int>(row), calib::kWhiteRedColumn + channel, text);
      }
      whiteGains_[row] = *gains;
    }
  }
  if (++OperationStep >= whiteTargets_.size()) {
    OperationCode = kIdle;
    OperationStep = 0;
  }
  setTimer(kRequestTimer, 500);
}

}  // namespace tintra
