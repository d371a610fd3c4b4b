/*
 * Builds a CertificatePage from the window's last run record, its calibration document and its
 * verification outcome, then renders it to PDF and writes it. Missing record fields read "not
 * known" and absent figures "not measured". A job without a verification gets a line saying so and
 * no chart.
 */
#include "cli/job_certificate.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "graphs/certificate_page.h"
#include "measurement/verification_report_block.h"
#include "platform/text_file.h"

namespace tintra::cli {
namespace {

constexpr const char* kNotKnown = "not known";
constexpr const char* kNotMeasured = "not measured";

// localtime_r is the POSIX reentrant form; the 32-byte buffer holds "YYYY-MM-DD HH:MM" with room
// to spare.
std::string localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string orNotKnown(const std::string& text) {
  return text.empty() ? kNotKnown : text;
}

// The white the verification read at full drive.
std::string whitePoint(const VerificationOutcome* verification) {
  if (verification == nullptr) return kNotMeasured;
  for (const PatchResult& r : verification->results) {
    // Only a 100% greyscale patch counts, and the first one found is used; without one the white
    // point reads not measured.
    if (r.patch.group != PatchGroup::Greyscale || r.patch.percent != 100) continue;
    char text[96];
    std::snprintf(text, sizeof text, "x %.4f, y %.4f, %.1f cd/m²", r.reading.x, r.reading.y,
                  r.reading.lv);
    return text;
  }
  return kNotMeasured;
}

// The gamma the calibration measured, else the one it fitted, else the verification's greyscale.
std::string gamma(const CTintraDlg& window, const VerificationOutcome* verification) {
  const CalibrationDocument& document = window.calibrationDocument();
  // A value of 0 or less, or NaN, counts as absent. The order is measuredGamma, then panelGamma,
  // then the mean of the verification patches that carry a gamma: e.g. patch gammas 2.2 and 2.4
  // give "2.30".
  double value = document.measuredGamma > 0 ? document.measuredGamma : document.panelGamma;
  if (!(value > 0) && verification != nullptr) {
    double sum = 0;
    int count = 0;
    for (const PatchResult& r : verification->results) {
      if (!r.gamma) continue;
      sum += *r.gamma;
      ++count;
    }
    if (count > 0) value = sum / count;
  }
  if (!(value > 0)) return kNotMeasured;
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

CertificatePage certificateOf(CTintraDlg& window, std::string_view serial,
                              std::string_view verdict) {
  const std::optional<RunRecord>& last = window.recorder().lastRecord();
  // Without a run record, an empty RunRecord makes each of its lines read not known.
  const RunRecord record = last.value_or(RunRecord{});
  const auto& verified = window.verification().outcome();
  const VerificationOutcome* verification = verified ? &*verified : nullptr;

  CertificatePage page;
  page.title = "Calibration certificate";
  std::string meter = orNotKnown(record.meter.model);
  // The serial and the version are appended only when present, e.g. the meter model followed by ",
  // serial " and its serial.
  if (!record.meter.serial.empty()) meter += ", serial " + record.meter.serial;
  std::string monitor = orNotKnown(record.unit.model);
  if (!record.unit.version.empty()) monitor += " (" + record.unit.version + ")";
  page.lines = {{"Serial number", std::string(serial)},
                {"Date", localNow()},
                {"Station", orNotKnown(record.station)},
                {"Operator", orNotKnown(record.operatorName)},
                {"Monitor", monitor},
                {"Calibration ID", orNotKnown(record.unit.calibrationId)},
                {"Meter", meter},
                {"Correction", orNotKnown(record.meter.correction)}};
  page.lines.push_back({"White point", whitePoint(verification)});
  page.lines.push_back({"Gamma", gamma(window, verification)});
  if (verification != nullptr) {
    page.lines.push_back({"Verification", VerificationSubject(*verification)});
    for (auto& [name, value] : VerificationSummaryRows(*verification))
      page.lines.push_back({name == "Result" ? "Verification result" : name, value});
    page.chart = VerificationBarChart(*verification);
  } else {
    page.lines.push_back({"Verification", "none in this job"});
  }
  page.verdict = "Verdict: " + std::string(verdict);
  return page;
}

}  // namespace

std::optional<std::string> WriteJobCertificate(CTintraDlg& window,
                                               const std::filesystem::path& file,
                                               std::string_view serial, std::string_view verdict) {
  const std::string pdf = RenderCertificatePdf(certificateOf(window, serial, verdict));
  // An empty PDF string counts as a drawing failure, and nothing is written.
  if (pdf.empty()) return std::string("the certificate could not be drawn");
  if (!WriteWholeFile(file, pdf)) return "the certificate could not be written to " + file.string();
  return std::nullopt;
}

}  // namespace tintra::cli
