// The reading journal of the window's calibration and measurement runs: made at a run's first
// reading, one line per reading after it, let go when the run is over.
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
  if (!journalReadings || !journalled(OperationCode)) {
    journalRunning_ = false;
    return;
  }
  if (!journalRunning_) {
    journalRunning_ = true;
    journal_ = journalFile.empty()
                   ? ReadingJournal::CreateIn(lutFolder, MonitorId)
                   : ReadingJournal::Create(journalFile, ReadingJournalCreatedTime());
    if (!journal_) {
      log_.LogLine(kLogSystem, "Cannot create the reading journal in \"" +
                                   (journalFile.empty() ? lutFolder : journalFile).string() +
                                   "\": the readings of this run are not kept.");
    }
  }
  if (!journal_) return;
  // A reading of something other than a plain field has no patch to name: it is left out.
  if (!shownPatch_) return;
  if (!journal_->append(*shownPatch_, xyzOf(reading))) {
    log_.LogLine(kLogSystem, "Cannot write the reading journal \"" + journal_->path().string() +
                                 "\": the readings from here on are not kept.");
    journal_.reset();
  }
}

}  // namespace tintra
