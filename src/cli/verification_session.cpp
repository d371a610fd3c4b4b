#include "cli/verification_session.h"

#include <array>
#include <cstdio>
#include <utility>

#include "cli/bench_session.h"
#include "color/color_space.h"
#include "platform/device_text.h"

namespace tintra::cli {
namespace {

constexpr Millis kRunLimit = 3600 * 1000;  // far beyond a run of 47 patches

void writeTriple(JsonWriter& json, const std::array<int, 3>& codes) {
  json.beginArray();
  for (int code : codes) json.number(code);
  json.endArray();
}

void writePatch(JsonWriter& json, const PatchResult& r) {
  json.beginObject();
  json.stringField("name", r.patch.name);
  json.key("code");
  writeTriple(json, {r.patch.red, r.patch.green, r.patch.blue});
  json.key("drawn");
  writeTriple(json, r.drawn);
  for (const auto& [name, t] : {std::pair{"target", r.target}, std::pair{"measured", r.measured}}) {
    json.key(name);
    json.beginObject();
    for (const auto& [axis, value] :
         {std::pair{"X", t.X}, std::pair{"Y", t.Y}, std::pair{"Z", t.Z}}) {
      json.numberField(axis, value);
    }
    json.endObject();
  }
  json.numberField("x", r.reading.x);
  json.numberField("y", r.reading.y);
  json.numberField("deltaE", r.deltaE);
  json.numberField("greyBalance", r.greyBalance);
  json.numberField("deltaUv", r.deltaUv);
  json.numberField("gamma", r.gamma);
  json.endObject();
}

}  // namespace

bool VerificationSession::run(VerificationRequest request, double targetGamma) {
  request_ = std::move(request);
  started_ = false;
  completed_ = false;
  s_.window.calibrationPage().targetGamma = targetGamma;
  VerificationRun& run = s_.window.verification();
  const std::size_t total = VerificationPatches(request_.standard).size();
  run.onPatchMeasured = [this, &run, total](const PatchResult& result) {
    char line[160];
    std::snprintf(line, sizeof line, "verify: %zu/%zu %s ΔE00 %.2f", run.results().size(), total,
                  std::string(result.patch.name).c_str(), result.deltaE);
    progress_.show(line);
  };
  s_.window.runner().clearOutcome();
  VerificationRequest withRestore = request_;
  withRestore.restoreBacklight = s_.window.calibrationPage().backlightLevel;
  if (!run.Start(std::move(withRestore))) {
    err_ << "tintra-cli " << command_ << ": the run did not start: " << OutcomeReason(s_.window)
         << '\n';
    return false;
  }
  started_ = true;
  if (!s_.loop.runUntil([&] { return !run.running(); }, kRunLimit)) {
    run.Stop();
    s_.loop.runFor(0);
  }
  progress_.end();
  const auto& outcome = s_.window.runner().lastOutcome();
  completed_ = outcome && outcome->completed();
  if (!completed_) err_ << "tintra-cli " << command_ << ": " << OutcomeReason(s_.window) << '\n';
  return completed_;
}

bool VerificationSession::passed() const {
  return completed_ && s_.window.verification().outcome()->summary.pass;
}

std::string VerificationSession::spaceName() const {
  return std::string(ColorSpaceName(ColorSpaceOf(request_.standard)));
}

void VerificationSession::writeText(std::ostream& out) const {
  if (!completed_) return;
  const VerificationOutcome& outcome = *s_.window.verification().outcome();
  out << spaceName()
      << (request_.lut ? " through " + PrintableText(request_.lutName)
                       : std::string(" on the monitor"))
      << '\n';
  for (const PatchResult& result : outcome.results) {
    std::string name(result.patch.name);
    name.resize(15, ' ');
    out << "  " << name << PatchResultText(result) << '\n';
  }
  const VerificationSummary& s = outcome.summary;
  out << "Result: " << SummaryText(s) << " (worst: " << outcome.results[s.worst].patch.name
      << ")\n";
}

void VerificationSession::writeJson(JsonWriter& json) const {
  const VerificationRun& run = s_.window.verification();
  json.beginObject();
  json.stringField("colorSpace", spaceName());
  json.stringField("mode", request_.lut ? "lut" : "monitor");
  json.key("lut");
  if (request_.lut) {
    json.string(request_.lutName);
  } else {
    json.null();
  }
  json.numberField("targetLuminance", request_.targetLuminance);
  json.key("limits");
  json.beginObject();
  json.numberField("meanDeltaE", request_.limits.meanDeltaE);
  json.numberField("maxDeltaE", request_.limits.maxDeltaE);
  json.numberField("meanGreyBalance", request_.limits.meanGreyBalance);
  json.endObject();
  json.booleanField("completed", completed_);
  const auto& results = completed_ ? run.outcome()->results : run.results();
  json.key("patches");
  json.beginArray();
  for (const PatchResult& r : results) writePatch(json, r);
  json.endArray();
  json.key("summary");
  if (completed_) {
    const VerificationSummary& s = run.outcome()->summary;
    json.beginObject();
    for (const auto& [name, value] :
         {std::pair{"meanDeltaE", s.meanDeltaE}, std::pair{"p95DeltaE", s.p95DeltaE},
          std::pair{"maxDeltaE", s.maxDeltaE}, std::pair{"meanGreyBalance", s.meanGreyBalance}}) {
      json.numberField(name, value);
    }
    json.stringField("worst", results[s.worst].patch.name);
    json.booleanField("pass", s.pass);
    json.endObject();
  } else {
    json.null();
  }
  json.endObject();
}

}  // namespace tintra::cli
