// The Calibration page: what the auto calibration does, the white-point and colour-space lists,
// manual gains and backlight, and the start/stop button.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "color/hdr_target.h"
#include "files/calibration_data.h"
#include "files/white_target_file.h"
#include "meters/color_reading.h"
#include "monitor/monitor_reply.h"
#include "platform/controls.h"
#include "platform/event_loop.h"
#include "platform/prompts.h"

namespace tintra {

// What the last "Load" of calibration data came to: no file chosen or opened, a file refused
// (the message shown says why), or its data loaded.
enum class DataLoad { NotOpened, Refused, Loaded };

class Ccalib {
 public:
  // `data` is the calibration data the file buttons save, load and copy; the main window owns it.
  Ccalib(EventLoop& poster, Prompts& prompts, CalibrationData& data)
      : poster_(poster), prompts_(prompts), calibrationData_(data) {}

  void OnInitDialog();
  void EnableOnConnect(bool enable);
  void EnableForOperation(bool enable, bool keepButton);
  // Blanks the result columns of the white-point list; the targets stay.
  void ClearWhiteResults();
  void RefreshColorSpaceOptions();

  // The file buttons: calibration data (".cal2", also saved logs) and white-point targets.
  void SaveCalibrationData();
  void LoadCalibrationData();
  DataLoad lastDataLoad() const { return lastDataLoad_; }
  // Confirms, checks the loaded gamma table, sets up the progress bar and asks the main window
  // to copy the loaded data into the monitor.
  void CopyCalibrationData();
  void SaveTargets();
  void LoadTargets();

  ControlSet& controls() { return controls_; }
  const ControlSet& controls() const { return controls_; }
  // The manual gains of the selected white row (the spins' positions), channel 0 red.
  int manualGain(int channel) const;
  // The "Back light" box as a number (0 when it holds none).
  int backlightBoxValue() const;
  // The "Step" list's value: the number of grey levels of the gamma ramp.
  int gammaStepCount() const;
  // The HDR table the quick LUT makes instead of the standards' ("Quick" ticked and an HDR
  // transfer chosen), its display range left for the run to measure.
  std::optional<HdrIntent> hdrTable() const;
  // `transfer` with the mastering gamut and content peak chosen here.
  HdrIntent hdrIntent(HdrTransfer transfer) const;
  void setProgressText(const std::string& text);

  // What a running calibration shows. The progress bar at `position` and, beside it, its share of
  // `total` ("%3d%%"; a total below 1 counts as 1).
  void ShowRunProgress(int position, std::int32_t total);
  // "Ready.." beside the progress bar, and the bar at `position` when one is given.
  void ShowReady(std::optional<int> position);
  // A white row's result columns: T(K) ("!" after it for a row accepted off its target),
  // luminance and Δuv of `reading`, and `gains`.
  void ShowWhiteResult(int row, const ColorReading& reading, const GainTriple& gains,
                       bool unreached);
  // The measured gamma and colour-temperature boxes.
  void ShowMeasuredGamma(double gamma, int temperature);

  // Called when the colour-space results must be reset (the main window owns them).
  std::function<void()> resetColorSpaceResults;
  // Called with the rows of a loaded target file (the main window owns the targets aimed at).
  std::function<void(const std::vector<TargetRow>&)> targetsLoaded;

  int targetLuminance = 120;  // cd/m²
  double targetGamma = 2.2;
  bool gammaSelected = false;
  bool colorSpaceSelected = false;
  // "Quick" ticked: the colour spaces are calibrated from a model of the panel fitted to a few
  // hundred readings instead of a search at every node.
  bool quickLut = false;
  bool colorTemperatureSelected = true;
  std::uint8_t colorSpaceMask = 0;  // bit k: colour space k + 1
  int colorSpaceCount = 0;
  std::uint8_t colorTemperatureMask = 0x31;
  int colorTemperatureCount = 3;
  bool nativeOnly = false;
  int colorSpaceStep = 1;
  int sourceMode = 0;  // 0 Digital, 1 RGB, 2 YPbPr
  std::uint32_t tickedRows = 0;
  std::uint8_t selectedRow = 0;
  // Until the monitor reports its level, the panel's full backlight is assumed.
  std::int8_t backlightLevel = 100;

 private:
  void createControls();
  void wireHandlers();
  void post(int group, int value) { poster_.postCommand(group, value); }
  void setColorSpaceBoxesEnabled(bool enable);
  void readColorSpaceMask();
  void readColorTemperatureMask();
  void showColorSpaceChoices();
  void colorSpaceBoxChanged();
  void whiteRowToggled(int row);
  void whiteRowSelected(int row);
  void stepGainSpin(int channel, int position, int delta);
  void enterGainBox(int channel);
  void stepBacklightSpin(int position, int delta);
  void enterBacklightBox();
  void calibrateClicked();

  ControlSet controls_;
  EventLoop& poster_;
  Prompts& prompts_;
  CalibrationData& calibrationData_;
  DataLoad lastDataLoad_ = DataLoad::NotOpened;
};

}  // namespace tintra
