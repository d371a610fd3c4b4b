// The reading journal of the window's calibration and measurement runs: made at a run's first
// reading, one line per reading after it, let go when the run is over.
#include <cerrno>
#include <cstring>

#include "app/tintra_dlg.h"

namespace tintra {
namespace {

bool journalled(int operationCode) {
  switch (operationCode) {
    case kMeasureGamma:
    case kMeasureColor:
    case kMeasureColorTemperature:
    case kVerify:
    case kCalibrateColorTemperature:
    case kStartGammaCalibration:
    case kCalibrateGamma:
    case kCalibrateColorSpace:
    case kCalibrateQuickLut:
    case kRemeasureGamma:
      return true;
    default:
      return false;
  }
}

// CIE XYZ in cd/m² of a reading's chromaticity and luminance.
JournalXyz xyzOf(const ColorReading& reading) {
  if (!(reading.y > 0.0)) return {0.0, 0.0, 0.0};
  const double Y = reading.lv;
  return {reading.x * Y / reading.y, Y, (1.0 - reading.x - reading.y) * Y / reading.y};
}

}  // namespace

void CTintraDlg::journalReading(const ColorReading& reading) {
  if (!journalled(OperationCode)) {
    journalRunning_ = false;
    return;
  }
  if (!journalRunning_) {
    journalRunning_ = true;
    runReadings_ = 0;
    journalProblem_.reset();
    journal_.reset();
    if (journalReadings) openJournal();
  }
  // A reading of something other than a plain field has no patch to name: it is left out.
  if (!shownPatch_) return;
  ++runReadings_;
  if (!journal_) return;
  if (!journal_->append(*shownPatch_, xyzOf(reading))) {
    journalProblem_ = "Cannot write the reading journal \"" + journal_->path().string() + "\" (" +
                      std::strerror(errno) + "): the readings from here on are not kept.";
    log_.LogLine(kLogSystem, *journalProblem_);
    journal_.reset();
  }
}

void CTintraDlg::openJournal() {
  journal_ = journalFile.empty() ? ReadingJournal::CreateIn(lutFolder, MonitorId)
                                 : ReadingJournal::Create(journalFile, ReadingJournalCreatedTime());
  if (journal_) return;
  const std::string reason = std::strerror(errno);
  journalProblem_ = journalFile.empty()
                        ? "Cannot create a reading journal in \"" + lutFolder.string() + "\" (" +
                              reason + "): the readings of this run are not kept."
                        : "Cannot create the reading journal \"" + journalFile.string() + "\" (" +
                              reason + "): the readings of this run are not kept.";
  log_.LogLine(kLogSystem, *journalProblem_);
}

}  // namespace tintra
