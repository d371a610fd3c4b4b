// The window's records of runs: what it adds to a run's record (the unit and meter as they are
// now, and the settings and results of the procedure that ran).
#include <cstdio>

#include "app/tintra_dlg.h"
#include "color/color_space.h"
#include "measurement/uniformity_run.h"
#include "measurement/verification_run.h"

namespace tintra {
namespace {

std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void addVerification(const VerificationRun& run, RunFacts& facts) {
  if (const auto& outcome = run.outcome()) {
    const VerificationRequest& request = outcome->request;
    facts.settings = {{"colour space", std::string(ColorSpaceName(ColorSpaceOf(request.standard)))},
                      {"table", request.lut ? request.lutName : std::string("none")},
                      {"target luminance", std::to_string(request.targetLuminance)},
                      {"mean ΔE00 limit", numberText(request.limits.meanDeltaE)},
                      {"max ΔE00 limit", numberText(request.limits.maxDeltaE)},
                      {"grey ΔC'00 limit", numberText(request.limits.meanGreyBalance)}};
  }
  for (const PatchResult& r : run.results()) {
    RecordedResult row{
        std::string(r.patch.name),
        {{"deltaE00", r.deltaE}, {"x", r.reading.x}, {"y", r.reading.y}, {"Y", r.measured.Y}}};
    for (const auto& [name, value] :
         {std::pair{"greyBalance", r.greyBalance}, std::pair{"deltaUv", r.deltaUv},
          std::pair{"gamma", r.gamma}}) {
      if (value) row.values.emplace_back(name, *value);
    }
    facts.results.push_back(std::move(row));
  }
  if (const auto& outcome = run.outcome()) {
    const VerificationSummary& s = outcome->summary;
    facts.results.push_back({"summary",
                             {{"meanDeltaE00", s.meanDeltaE},
                              {"p95DeltaE00", s.p95DeltaE},
                              {"maxDeltaE00", s.maxDeltaE},
                              {"meanGreyBalance", s.meanGreyBalance},
                              {"pass", s.pass ? 1.0 : 0.0}}});
  }
}

void addUniformity(const UniformityRun& run, RunFacts& facts) {
  std::string levels;
  for (int level : run.settings.levels)
    levels += (levels.empty() ? "" : ",") + std::to_string(level);
  const UniformityTolerances& t = run.settings.tolerances;
  facts.settings = {{"levels", levels},
                    {"max ΔE00", numberText(t.maxDeltaE2000)},
                    {"max luminance deviation", numberText(t.maxLuminanceDeviation)}};
  for (const PositionResult& p : run.result().positions) {
    facts.results.push_back(
        {"position " + std::to_string(p.position) + " at " + std::to_string(p.levelPercent) + "%",
         {{"luminance", p.luminance},
          {"luminanceDeviation", p.luminanceDeviation},
          {"deltaUv", p.deltaUv},
          {"deltaE00", p.deltaE2000},
          {"pass", p.pass ? 1.0 : 0.0}}});
  }
}

void addCalibration(const CalibrationDocument& document, const WhiteTargets& rows,
                    RunFacts& facts) {
  if (document.gammaStepCount > 0)
    facts.settings.emplace_back("gamma steps", std::to_string(document.gammaStepCount));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const GainTriple& gains = document.whiteGains[row];
    if (!rows[row].ticked || gains == GainTriple{}) continue;
    facts.results.push_back(
        {rows[row].name,
         {{"redGain", gains.red}, {"greenGain", gains.green}, {"blueGain", gains.blue}}});
  }
  if (document.panelGamma > 0)
    facts.results.push_back({"gamma", {{"panelGamma", document.panelGamma}}});
  if (document.measuredGamma > 0)
    facts.results.push_back({"measured gamma", {{"gamma", document.measuredGamma}}});
}

// The correction matrix first, as every reading goes through it before the sensor deviation.
std::string correctionOf(const MeterSettings& meter) {
  std::string text = meter.correction ? "matrix " + meter.correction->name : std::string();
  if (meter.deviation != SensorDeviation{}) {
    const SensorDeviation& deviation = meter.deviation;
    text += (text.empty() ? "" : ", then ") + std::string("sensor deviation x ") +
            std::to_string(deviation.dx) + "/10000, y " + std::to_string(deviation.dy) +
            "/10000, Lv " + std::to_string(deviation.dY) + " cd/m²";
  }
  return text.empty() ? "none" : text;
}

}  // namespace

void CTintraDlg::recordRun(const RunOutcome& outcome) {
  // Connecting and single readings are not runs of a unit: the identity they find is what the
  // records of the runs carry.
  if (outcome.procedure == MonitorIdentification::kName ||
      outcome.procedure == SingleMeasurement::kName)
    return;
  recorder_.ended(outcome, factsOfRun(outcome));
}

RunFacts CTintraDlg::factsOfRun(const RunOutcome& outcome) const {
  RunFacts facts;
  const MonitorIdentity& identity = identification_->identity();
  facts.unit.model = MonitorModelOf(identity.version);
  facts.unit.version = identity.version;
  facts.unit.calibrationId = MonitorId;
  const MeterSettings meter = meterSettings();
  facts.meter.model = std::string(MeterTypeName(meter.type));
  // Of the meters, only the K-10 tells its serial number.
  if (meter.type == MeterType::K10) facts.meter.serial = k10_.readSerialNumber();
  facts.meter.correction = correctionOf(meter);
  if (outcome.procedure == VerificationRun::kName) addVerification(*verification_, facts);
  if (outcome.procedure == UniformityRun::kName) addUniformity(*uniformity_, facts);
  if (outcome.procedure == kCalibrationName) addCalibration(calibration_, whiteTargets_, facts);
  for (const ReadingJournal* journal : readingJournals_.journals())
    facts.files.push_back(journal->path());
  return facts;
}

}  // namespace tintra
