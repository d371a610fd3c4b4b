// The HDR verification: made once, registered with the runner, and its block in the report.
#include "app/tintra_dlg.h"
#include "measurement/hdr_verification_report_block.h"

namespace tintra {

void CTintraDlg::createHdrVerification() {
  hdrVerification_ = std::make_unique<HdrVerificationRun>(runEnvironment());
  hdrVerification_->onRunningChanged = [this](bool running) { showVerificationRunning(running); };
  runner_.add(*hdrVerification_);
  AddReportBlock(std::make_unique<HdrVerificationReportBlock>(hdrVerification_->outcome()));
}

}  // namespace tintra
