// The small modeless dialogs of the main window: created on first use, then shown again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace tintra {

// A dialog's model: its title, static texts, controls and whether it is on screen. The view places
// it relative to the main window's tab control, left at the centre minus 100 pixels and top at
// the centre, with the given size.
class ModelessDialog {
 public:
  ModelessDialog(std::string title, std::vector<std::string> texts, int width, int height)
      : title_(std::move(title)), texts_(std::move(texts)), width_(width), height_(height) {}

  const std::string& title() const { return title_; }
  const std::vector<std::string>& texts() const { return texts_; }
  int width() const { return width_; }
  int height() const { return height_; }
  ControlSet& controls() { return controls_; }
  const ControlSet& controls() const { return controls_; }

  bool isShown() const { return shown_; }
  void show();
  void close();
  // Told whenever the dialog is shown or closed.
  std::function<void()> onShownChanged;
  // Run when the operator closes it with its close box.
  std::function<void()> onCloseBox;

 private:
  std::string title_;
  std::vector<std::string> texts_;
  int width_;
  int height_;
  ControlSet controls_;
  bool shown_ = false;
};

namespace dialog_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kAboutVersion = 1088;
inline constexpr int kCountdown = 1066;
inline constexpr int kCopySource = 1070;
inline constexpr int kCopyTarget = 1067;
inline constexpr int kCorrectionReason = 1111;
inline constexpr int kHistorySource = 1101;
inline constexpr int kHistoryRuns = 1102;
}  // namespace dialog_ids

// Makes the About box, the auto-save prompt, the failure notice, the copy confirmation and the
// question whether a correction made for another meter is used all the same, with their texts and
// buttons; their handlers are the main window's.
ModelessDialog MakeAboutBox(int major, int minor);
ModelessDialog MakeSavePrompt();
ModelessDialog MakeFailureNotice();
ModelessDialog MakeCopyConfirmation();
ModelessDialog MakeCorrectionConfirmation();
// The History: where its runs come from, and a row per run (started, procedure, result, reason).
ModelessDialog MakeHistory();

}  // namespace tintra
