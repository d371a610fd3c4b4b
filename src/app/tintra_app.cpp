/*
 * Builds the main window with the build's version words, and starts it by running the window's
 * start-up.
 */
#include "app/tintra_app.h"

#include "version.h"

namespace tintra {

VersionWords ProgramVersion() {
  return {version::kMajor, version::kMinor, version::kPatch, version::kTweak};
}

CTintraApp::CTintraApp(AppEnvironment environment)
    : window_(std::make_unique<CTintraDlg>(std::move(environment), ProgramVersion())) {}

bool CTintraApp::InitInstance() {
  return window_->OnInitDialog();
}

}  // namespace tintra
