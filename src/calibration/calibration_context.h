// What a calibration procedure works with: the main window's procedure state, the devices, the
// pages and the tables it reads and writes.
#pragma once

#include <array>
#include <cstdint>

#include "calibration/calibration_plan.h"
#include "calibration/white_targets.h"
#include "files/calibration_data.h"
#include "meters/color_reading.h"
#include "monitor/monitor_link.h"
#include "monitor/monitor_protocol.h"
#include "monitor/monitor_reply.h"
#include "platform/event_loop.h"
#include "platform/sound.h"

namespace tintra {

class CGraph;
class Ccalib;
class Setup;

// The parts of the main window a procedure reaches through it.
class CalibrationHost {
 public:
  virtual ~CalibrationHost() = default;
  virtual void SetControlsEnabled(bool enable, int mode) = 0;
  // The auto-save prompt and the failure notice, each made on its first use and shown.
  virtual void ShowSavePrompt() = 0;
  virtual void ShowFailureNotice() = 0;
  // The colour-space list's entry of a ColorSpaceId (the colour-space calibration's target).
  virtual void ShowColorSpaceTarget(int colorSpace) = 0;
  // Ticks the Measure page's "Color Space" target when `colorSpace` is set, shows the Measure page
  // and starts a measurement run.
  virtual void StartMeasurementAfterCalibration(bool colorSpace) = 0;
  // The gamma re-measurement's reading of grey step `step` (1…16, level 17 × (step − 1)),
  // stored as the Measure page's gamma measurement of the native colour space and shown on its
  // graph; then, the ramp complete, its result shown as after the page's own gamma pass.
  virtual void StoreGammaReading(int step, const ColorReading& reading) = 0;
  virtual void ShowGammaResult(const ColorReading& last) = 0;
};

struct CalibrationContext {
  // The main window's procedure state.
  int& OperationCode;
  std::uint32_t& OperationStep;
  std::int32_t& ProgressCount;
  std::int32_t& ProgressTotal;
  int& probePosition;
  int& autoSaveCountdown;
  const int& GammaStepCount;  // grey steps of the gamma ramp: 16, 32 … 1024
  double& MeasuredGamma;      // the gamma of the latest table, or of the re-measurement
  // The panel gamma the latest gamma calibration fitted and wrote; 0 until one has run.
  double& PanelGamma;
  const ColorReading& reading;  // the newest reading
  CalibrationRun& run;          // the stages planned at the start and how far the run is
  // Devices and pages.
  EventLoop& loop;
  MonitorLink monitor;
  Sound& sound;
  CalibrationHost& host;
  Ccalib& page;
  const Setup& setup;
  CGraph& measureGraph;  // the Measure page's graph
  // Tables.
  WhiteTargets& whiteTargets;
  std::array<GainTriple, kWhiteRowCount>& whiteGains;
  CalibrationData& data;

  // Sends `command` with `value`, logged under the running operation, then sleeps `sleepMs`.
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs);
  void log(std::string_view text) const;         // a "SYS:" line
  void logCommand(std::string_view text) const;  // a line under the running operation
  void setTimer(int id, Millis ms) const { loop.setTimer(id, ms); }
  void killTimers(int first, int last) const;
  // The Calibration page's progress bar at ProgressCount, and its percentage ("%3d%%").
  void showProgress() const;
  // The progress bar at ProgressCount and "Ready.." in the percentage field.
  void showReady() const;
};

}  // namespace tintra
