// The HDR verification run: the panel's black, white, primaries and a dark grey read first (the
// display range the targets roll off to, and the response that prices one code step), then each
// HDR patch drawn through the table in the native colour space, read and compared with its target
// in ΔE ITP above its rounding floor.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "measurement/hdr_verification_results.h"
#include "monitor/monitor_protocol.h"
#include "run/journalled_run.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

// Its readings, the probes' and the patches', are journalled as the SDR verification's are.
class HdrVerificationRun final : public Procedure, public JournalledRun {
 public:
  static constexpr std::string_view kName = "HDR verification";

  explicit HdrVerificationRun(RunEnvironment env) : env_(std::move(env)) {}

  // Starts a run when no procedure runs, both devices are there and the request has a table;
  // true when it started.
  bool Start(HdrVerificationRequest request);
  void Stop();
  // One call per reading.
  void Step();

  std::string_view name() const override { return kName; }
  std::vector<int> operationCodes() const override { return {kVerifyHdr}; }
  void step(int) override { Step(); }
  void stop() override { Stop(); }
  void endOnSilentDevice(RunEnd silent) override;
  bool running() const override;
  JournalledRun* journalled() override { return this; }
  // The journal lost: the run fails with the reason, the monitor put back.
  void endOnLostJournal(const std::string& reason) override;

  // Readings a run takes before its patches.
  static constexpr std::size_t kProbeCount = 6;
  // The patches and probes of a run: the probes and the patch set.
  std::size_t readingsPlanned() const { return kProbeCount + patches_.size(); }

  // The last HDR verification that ran to its end, and the patches measured so far.
  const std::optional<HdrVerificationOutcome>& outcome() const { return outcome_; }
  const std::vector<HdrPatchResult>& results() const { return results_; }

  std::function<void(const HdrPatchResult&)> onPatchMeasured;
  std::function<void(const HdrVerificationOutcome&)> onFinished;
  std::function<void(bool running)> onRunningChanged;

 private:
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs);
  void draw(const std::array<int, 3>& codes);
  void readProbe(std::size_t index);
  void readPatch(std::size_t index);
  void drawItem(std::size_t index);
  void finish();
  void end(RunEnd how, const std::string& message);
  void restoreMonitor();
  void leave();

  RunEnvironment env_;
  HdrVerificationRequest request_;
  std::array<Tristimulus, kProbeCount> probes_{};
  std::optional<HdrVerificationReference> reference_;
  CodeResponse response_;
  std::vector<HdrVerificationPatch> patches_;
  std::vector<HdrPatchResult> results_;
  Rgb exact_{};  // the table's output for the patch shown, 0…255
  std::array<int, 3> drawn_{};
  std::optional<HdrVerificationOutcome> outcome_;
};

}  // namespace tintra
