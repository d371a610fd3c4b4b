// The application object: builds the main window with the program's own version.
#pragma once

#include <memory>

#include "app/tintra_dlg.h"

namespace tintra {

// The program's version words, from the build (in place of a version resource).
VersionWords ProgramVersion();

class CTintraApp {
 public:
  explicit CTintraApp(AppEnvironment environment);

  // Builds the main window; false when the start-up stopped for lack of serial ports (the window
  // then exists without pages and can only be closed).
  bool InitInstance();
  // The main window; it lives on the heap, as it holds every table of the program.
  CTintraDlg& window() { return *window_; }

 private:
  std::unique_ptr<CTintraDlg> window_;
};

}  // namespace tintra
