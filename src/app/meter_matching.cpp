// The window's part in meter matching: the pass both meters read their patches with, and the
// correction matrix every reading goes through.
#include "app/tintra_dlg.h"

namespace tintra {

void CTintraDlg::createMeterMatching() {
  matchPass_ = std::make_unique<MatchPatchPass>(runEnvironment());
  runner_.add(*matchPass_);
}

void CTintraDlg::UseReadingCorrection(std::optional<ReadingCorrection> correction) {
  if (setup_) setup_->ShowCorrection(correction ? std::optional(correction->name) : std::nullopt);
  if (correction == correction_) return;
  correction_ = std::move(correction);
  readingJournals_.correction = correction_ ? correction_->name : std::string();
  log_.LogLine(kLogSystem, correction_ ? "Readings go through the correction " + correction_->name +
                                             " (made for the " + correction_->instrument + ")"
                                       : std::string("Readings go through no correction"));
}

}  // namespace tintra
