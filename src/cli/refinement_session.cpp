#include "cli/refinement_session.h"

#include <cstdio>
#include <string>
#include <utility>

#include "cli/bench_session.h"
#include "color/color_space.h"
#include "platform/device_text.h"

namespace tintra::cli {
namespace {

constexpr Millis kRunLimit = 3600 * 1000;  // far beyond three passes of 60 patches

}  // namespace

bool RefinementSession::run(RefinementRequest request) {
  request_ = std::move(request);
  started_ = false;
  completed_ = false;
  LutRefinement& refinement = s_.window.refinement();
  refinement.onReading = [this](int pass, int patch, int patches) {
    char line[96];
    std::snprintf(line, sizeof line, "refine: pass %d, %d/%d", pass, patch, patches);
    progress_.show(line);
  };
  RefinementRequest withRestore = request_;
  withRestore.restoreBacklight = s_.window.calibrationPage().backlightLevel;
  s_.window.runner().clearOutcome();
  const Millis startedAt = s_.loop.now();
  if (!refinement.Start(std::move(withRestore))) {
    err_ << "tintra-cli " << command_ << ": the run did not start: " << OutcomeReason(s_.window)
         << '\n';
    return false;
  }
  started_ = true;
  if (!s_.loop.runUntil([&] { return !refinement.running(); }, kRunLimit)) {
    refinement.stop();
    s_.loop.runFor(0);
  }
  progress_.end();
  seconds_ = static_cast<double>(s_.loop.now() - startedAt) / 1000.0;
  const auto& outcome = s_.window.runner().lastOutcome();
  completed_ = outcome && outcome->completed() && refinement.outcome();
  if (!completed_) err_ << "tintra-cli " << command_ << ": " << OutcomeReason(s_.window) << '\n';
  return completed_;
}

const RefinementOutcome* RefinementSession::outcome() const {
  return completed_ ? &*s_.window.refinement().outcome() : nullptr;
}

void RefinementSession::writeText(std::ostream& out) const {
  const RefinementOutcome* done = outcome();
  if (!done) return;
  out << PrintableText(done->file.string()) << '\n';
  char line[96];
  for (std::size_t i = 0; i < done->means.size(); ++i) {
    std::snprintf(line, sizeof line, "  pass %zu: mean ΔE00 %.2f%s\n", i + 1, done->means[i],
                  static_cast<int>(i) == done->bestPass ? " (kept)" : "");
    out << line;
  }
  out << "Readings: " << done->readings << '\n';
}

void RefinementSession::writeJson(JsonWriter& json) const {
  const RefinementOutcome* done = outcome();
  json.beginObject();
  json.stringField("file", request_.file.string());
  json.stringField("colorSpace", std::string(ColorSpaceName(ColorSpaceOf(request_.standard))));
  json.key("backlight");
  if (request_.backlight) {
    json.number(*request_.backlight);
  } else {
    json.null();
  }
  json.booleanField("completed", done != nullptr);
  if (done) {
    json.key("passes");
    json.beginArray();
    for (double mean : done->means) json.number(mean);
    json.endArray();
    json.numberField("keptPass", done->bestPass + 1);
    json.numberField("readings", done->readings);
  }
  json.numberField("seconds", seconds_);
  json.endObject();
}

}  // namespace tintra::cli
