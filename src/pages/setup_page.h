// The Setup page: ports, meter model and line, patterns, aging, sensor deviation, data copy,
// options and timing; keeps the settings and Config.ini in step with its controls.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/settings.h"
#include "meters/meter_type.h"
#include "meters/sensor_deviation.h"
#include "platform/controls.h"
#include "platform/event_loop.h"
#include "platform/log_sink.h"
#include "platform/prompts.h"

namespace tintra {

class Setup {
 public:
  // `poster` carries the page's commands to the main window; `startDirectory` holds Config.ini;
  // `log` hears of a Config.ini that cannot be read or written. Without stored settings the
  // monitor and the meter take the `givenPorts` (those named on the command line) in order.
  Setup(EventLoop& poster, Prompts& prompts, LogSink& log, std::vector<std::string> portNames,
        std::filesystem::path startDirectory, int version,
        std::vector<std::string> givenPorts = {});

  // Builds the controls in their initial state and loads the settings.
  void OnInitDialog();

  void LockConnectionControls(bool locked);
  void EnableSetupControls(bool enable);
  void EnableFullColorControls(bool enable);
  void ApplyMeterModel();
  SensorDeviation ReadSensorDeviation() const;
  // The "Correction" list anew: "none", then the correction matrix files of the working folder
  // by name; the entry chosen stays chosen while its file is there.
  void RefreshCorrectionList();
  // The file the "Correction" list names; none for "none".
  std::optional<std::filesystem::path> chosenCorrectionFile() const;
  // Shows `name` (a file of the list, or none) as chosen without asking anything of the window.
  void ShowCorrection(const std::optional<std::string>& name);
  void SaveSettings();
  void LoadSettings();

  ControlSet& controls() { return controls_; }
  const ControlSet& controls() const { return controls_; }
  const Settings& settings() const { return settings_; }
  const std::filesystem::path& startDirectory() const { return startDirectory_; }
  MeterType meterType() const;
  // The "Pattern" entry (0 to 4), -1 when none.
  int patternIndex() const;
  // The full-colour pattern's red, green and blue (the spins' positions).
  int fullColor(int channel) const;

  int measurementWaitMs = 350;
  int measurementDelayMs = 1000;
  int whitePriorityLevel = 15;
  int agingPeriodMinutes = 0;
  int agingTimeMinutes = 0;

 private:
  void createControls();
  void wireHandlers();
  void settingsFromControls();
  void controlsFromSettings();
  void applyDefaults();
  void setTwinsFromBoxes();
  void stepColorSpin(int spinId, int boxId, int position, int delta);
  void normaliseColorBox(int spinId, int boxId);
  void normaliseColorBoxesIfFullColor();
  void postPattern();
  void stepTimingSpin(int spinId, int boxId, int& twin, int position, int delta);
  void enterTimingBox(int spinId, int boxId, int& twin);
  // The box's number (or `twin` when it holds none) within the spin's range, in the box, the
  // spin and `twin`.
  void normaliseTimingBox(int spinId, int boxId, int& twin);
  void calFileChosen();
  void startAging();

  ControlSet controls_;
  EventLoop& poster_;
  Prompts& prompts_;
  LogSink& log_;
  bool saveFailing_ = false;  // the failure is logged once, until a save succeeds
  std::vector<std::string> portNames_;
  std::vector<std::string> givenPorts_;
  std::filesystem::path startDirectory_;
  Settings settings_;
};

// The list entry a stored text selects: the entry equal to it (case aside), else the first entry
// that begins with it (so an empty text selects the first entry); -1 for no match.
int MatchListEntry(const std::vector<std::string>& entries, const std::string& text);

}  // namespace tintra
