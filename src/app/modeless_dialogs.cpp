#include "app/modeless_dialogs.h"

#include <cstdio>

namespace tintra {

void ModelessDialog::show() {
  shown_ = true;
  if (onShownChanged) onShownChanged();
}

void ModelessDialog::close() {
  if (!shown_) return;
  shown_ = false;
  if (onShownChanged) onShownChanged();
}

namespace {

void addButtons(ModelessDialog& dialog, bool withCancel) {
  dialog.controls().add<Button>(dialog_ids::kOk, Button::Kind::Push, "OK");
  if (withCancel) dialog.controls().add<Button>(dialog_ids::kCancel, Button::Kind::Push, "Cancel");
}

}  // namespace

ModelessDialog MakeAboutBox(int major, int minor) {
  ModelessDialog about("About Tintra", {}, 280, 150);
  char version[64];
  std::snprintf(version, sizeof version, "Varnok Calibration Suite OX3 - V%d.%d", major, minor);
  about.controls().add<Edit>(dialog_ids::kAboutVersion, version).setReadOnly(true);
  addButtons(about, false);
  return about;
}

ModelessDialog MakeSavePrompt() {
  ModelessDialog prompt("Auto calibration has completed. ",
                        {"Would you like to save data? ", "Automatically saved after"}, 300, 125);
  prompt.controls().add<Edit>(dialog_ids::kCountdown).setReadOnly(true);
  addButtons(prompt, true);
  return prompt;
}

ModelessDialog MakeFailureNotice() {
  ModelessDialog notice(
      "Warnning", {"Color calibration has failed!!", "Please, retry auto calibration."}, 300, 125);
  addButtons(notice, false);
  return notice;
}

ModelessDialog MakeHistory() {
  ModelessDialog history("History", {"Runs of the connected monitor:"}, 640, 360);
  history.controls().add<Edit>(dialog_ids::kHistorySource).setReadOnly(true);
  ListView& runs = history.controls().add<ListView>(dialog_ids::kHistoryRuns);
  runs.setGridLines(true);
  runs.setFullRowSelect(true);
  runs.addColumn({"Started (UTC)", 150});
  runs.addColumn({"Run", 130});
  runs.addColumn({"Result", 80});
  runs.addColumn({"Reason", 260});
  addButtons(history, false);
  return history;
}

ModelessDialog MakeCopyConfirmation() {
  ModelessDialog confirmation("Warning!!", {"Do you want to copy the Eeprom data? "}, 280, 150);
  confirmation.controls().add<Edit>(dialog_ids::kCopySource).setReadOnly(true);
  confirmation.controls().add<Edit>(dialog_ids::kCopyTarget).setReadOnly(true);
  addButtons(confirmation, true);
  return confirmation;
}

ModelessDialog MakeCorrectionConfirmation() {
  ModelessDialog confirmation(
      "Correction", {"This correction matrix was made for another meter.", "Use it all the same?"},
      360, 150);
  confirmation.controls().add<Edit>(dialog_ids::kCorrectionReason).setReadOnly(true);
  addButtons(confirmation, true);
  return confirmation;
}

}  // namespace tintra
