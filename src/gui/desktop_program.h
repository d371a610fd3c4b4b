// The desktop program put together: the Qt event loop, prompts and sound, the serial ports (and
// the simulated bench when asked), the main window's model and its window.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tintra_dlg.h"
#include "gui/main_window.h"
#include "gui/qt_event_loop.h"
#include "gui/qt_prompts.h"
#include "gui/qt_sound.h"
#include "platform/in_process_serial.h"
#include "platform/posix_serial_port.h"
#include "platform/shipped_files.h"

namespace tintra {

namespace sim {
class SimulatedBench;
}

struct ProgramOptions {
  bool simulate = false;                // the in-process simulated monitor and meters
  bool presetSimulated = false;         // choose the simulated monitor and CA-310 on Setup
  bool connect = false;                 // press Connect once the window is up
  bool measure = false;                 // then the Measure page's "Measure" at the first reading
  std::vector<std::string> extraPorts;  // --port paths
  std::optional<int> page;              // the page to show first (0 Measure … 2 Setup)
};

// The page named "measure", "calibration" or "setup"; nullopt for any other name.
std::optional<int> PageNamed(const QString& name);

class DesktopProgram {
 public:
  // Builds everything and starts the model; Config.ini is read from `startDirectory`.
  DesktopProgram(const ProgramOptions& options, std::filesystem::path startDirectory);
  ~DesktopProgram();
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  CTintraDlg& model() { return *model_; }
  MainWindow& window() { return *window_; }
  // Shows the window and carries out the options that act as an operator would.
  void start();

 private:
  ProgramOptions options_;
  bool measurePressed_ = false;
  QtEventLoop loop_;
  QtPrompts prompts_;
  QtSound sound_{SoundDirectories(QCoreApplication::applicationDirPath().toStdString())};
  PosixSerialPortOpener systemPorts_;
  InProcessPortOpener ports_{&systemPorts_};
  std::unique_ptr<sim::SimulatedBench> bench_;
  std::unique_ptr<CTintraDlg> model_;
  // Declared last so that it goes first: its views observe the model's controls.
  std::unique_ptr<MainWindow> window_;
};

}  // namespace tintra
