// The Measure page's verification: which colour space, on the monitor or through a .cube file.
#include "app/tintra_dlg.h"
#include "files/cube_file_reader.h"
#include "measurement/verification_report_block.h"
#include "pages/calibration_ids.h"
#include "pages/measure_ids.h"

namespace tintra {

void CTintraDlg::createVerification() {
  verification_ = std::make_unique<VerificationRun>(VerificationContext{
      runEnvironment(),
      *measureDisplay_,
      [this] { return calib_->targetGamma; },
  });
  // "Verify" stays usable during the run, to stop it; "Measure" has nothing to stop then.
  verification_->onRunningChanged = [this](bool running) { showVerificationRunning(running); };
  runner_.add(*verification_);
  AddReportBlock(std::make_unique<VerificationReportBlock>(*verification_));
}

// "Verify" stays usable during a run, to stop it; "Measure" has nothing to stop then.
void CTintraDlg::showVerificationRunning(bool running) {
  auto& verify = measure_->controls().get<Button>(measure::kVerifyButton);
  verify.setCaption(running ? "Stop" : "Verify");
  verify.setEnabled(true);
  auto& measure = measure_->controls().get<Button>(measure::kMeasure);
  measure.setCaption("Measure");
  measure.setEnabled(!running);
}

std::optional<ColorStandard> CTintraDlg::standardToVerify() {
  if (auto shown = StandardOf(static_cast<ColorSpaceId>(measure_->currentColorSpace))) return shown;
  const auto chosen =
      ColorSpaceFromName(calib_->controls().get<ComboBox>(calib::kColorSpaceChoice).selectedText());
  return chosen ? StandardOf(*chosen) : std::nullopt;
}

bool CTintraDlg::StartOrStopVerification() {
  if (verification_->running()) {
    verification_->Stop();
    return false;
  }
  if (hdrVerification_->running()) {
    hdrVerification_->Stop();
    return false;
  }
  if (runner_.state().OperationCode != kIdle) return false;
  if (measure_->controls().get<ComboBox>(measure::kVerifyHdr).selection() > 0)
    return startHdrVerification();
  VerificationRequest request;
  const auto standard = standardToVerify();
  if (!standard) {
    log_.LogLine(kLogSystem, measure::kVerifyNoStandard);
    return false;
  }
  request.standard = *standard;
  request.targetLuminance = calib_->targetLuminance;
  const MessageAnswer answer =
      env_.prompts.showMessage({measure::kVerifyThroughLutQuestion, measure::kVerifyCaption,
                                MessageButtons::YesNoCancel, MessageIcon::Question});
  if (answer == MessageAnswer::Cancel) return false;
  if (answer == MessageAnswer::Yes) {
    const auto path = env_.prompts.askFileName(
        {FileDialogRequest::Kind::Open, "", "cube", measure::kCubeFileFilter, false});
    if (!path) return false;
    CubeFileRead read = ReadCubeFileAt(*path);
    if (!read.table) {
      log_.LogLine(kLogSystem, "Cannot verify through " + read.problem);
      env_.sound.play(kErrorSound, false);
      return false;
    }
    request.lut = std::move(read.table);
    request.lutName = *path;
    request.backlight = read.backlight;
    request.restoreBacklight = calib_->backlightLevel;
  }
  return verification_->Start(std::move(request));
}

// An HDR table, asked for at once: HDR signals are shown only through one.
bool CTintraDlg::startHdrVerification() {
  HdrVerificationRequest request;
  request.intent = calib_->hdrIntent(
      measure_->controls().get<ComboBox>(measure::kVerifyHdr).selection() == 1 ? HdrTransfer::Pq
                                                                               : HdrTransfer::Hlg);
  const auto path = env_.prompts.askFileName(
      {FileDialogRequest::Kind::Open, "", "cube", measure::kCubeFileFilter, false});
  if (!path) return false;
  CubeFileRead read = ReadCubeFileAt(*path);
  if (!read.table) {
    log_.LogLine(kLogSystem, "Cannot verify through " + read.problem);
    env_.sound.play(kErrorSound, false);
    return false;
  }
  request.lut = std::move(read.table);
  request.lutName = *path;
  return hdrVerification_->Start(std::move(request));
}

}  // namespace tintra
