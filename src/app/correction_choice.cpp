// The Setup page's "Correction" list: the chosen matrix file read, weighed against the meter and
// put in use, or held until the operator confirms one made for another meter.
#include "app/tintra_dlg.h"
#include "files/ccmx_file.h"
#include "pages/setup_ids.h"

namespace tintra {

std::string CTintraDlg::connectedMeterSerial() const {
  const bool k10 = setup_ && setup_->meterType() == MeterType::K10;
  return k10 && meters_ && meters_->state.meterPresent ? k10_.readSerialNumber() : std::string();
}

void CTintraDlg::correctionChosen() {
  const auto file = setup_->chosenCorrectionFile();
  if (!file) {
    UseReadingCorrection(std::nullopt);
    return;
  }
  const CcmxFileRead read = ReadCcmxFileAt(*file);
  if (!read.file) {
    env_.sound.play(kErrorSound, false);
    log_.LogLine(kLogSystem, "Correction not used: " + read.problem);
    setup_->ShowCorrection(correction_ ? std::optional(correction_->name) : std::nullopt);
    return;
  }
  CorrectionConsent chosen{
      {file->filename().string(), read.file->instrument, read.file->serial, read.file->matrix},
      setup_->meterType(),
      connectedMeterSerial()};
  const auto mismatch = CorrectionMismatch(chosen.correction, chosen.model, chosen.serial);
  if (!mismatch || chosen == consent_) {
    UseReadingCorrection(std::move(chosen.correction));
    return;
  }
  // Refused until the operator says otherwise; meanwhile readings are the meter's own.
  UseReadingCorrection(std::nullopt);
  askedConsent_ = std::move(chosen);
  setup_->ShowCorrection(askedConsent_->correction.name);
  log_.LogLine(kLogSystem, "Correction refused: " + *mismatch);
  auto& dialog = correctionConfirmationDialog();
  dialog.controls().get<Edit>(dialog_ids::kCorrectionReason).setText(*mismatch);
  dialog.show();
}

ModelessDialog& CTintraDlg::correctionConfirmationDialog() {
  if (correctionConfirmation_) return *correctionConfirmation_;
  created(correctionConfirmation_.emplace(MakeCorrectionConfirmation()));
  auto answer = [this](bool use) {
    correctionConfirmation_->close();
    if (!askedConsent_) return;
    if (use) {
      consent_ = askedConsent_;
      UseReadingCorrection(askedConsent_->correction);
    } else {
      setup_->ShowCorrection(std::nullopt);
    }
    askedConsent_.reset();
  };
  auto& c = correctionConfirmation_->controls();
  c.get<Button>(dialog_ids::kOk).onClick = [answer] { answer(true); };
  c.get<Button>(dialog_ids::kCancel).onClick = [answer] { answer(false); };
  correctionConfirmation_->onCloseBox = [answer] { answer(false); };
  return *correctionConfirmation_;
}

}  // namespace tintra
