// The refinement of a .cube table on the monitor: the refinement patches drawn through the table
// in the LUT set-up, read, and the table corrected and rewritten, for at most three passes while
// it improves; the best table measured is the one left in the file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/quick_lut/table_refinement.h"
#include "color/hdr_target.h"
#include "run/procedure.h"
#include "run/run_environment.h"

namespace tintra {

inline constexpr const char* kRefineStoppedByUser = "Refinement stopped by user.";
inline constexpr const char* kRefineMonitorSilent =
    "Refinement stopped: the monitor does not answer.";
inline constexpr const char* kRefineMeterSilent =
    "Refinement stopped: the colorimeter does not answer.";

struct RefinementRequest {
  std::filesystem::path file;  // the .cube read and rewritten
  Lut3d table;                 // as read from it: 17 × 17 × 17 on the domain 0…1
  ColorStandard standard = ColorStandard::Bt709;
  int targetLuminance = 120;  // cd/m²
  // An HDR table's intent, its display range measured: the table aims at it instead of the
  // standard, and its patches are judged in ΔE ITP.
  std::optional<HdrIntent> hdr;
  std::optional<int> backlight;         // the level the table was made at, set for the passes
  std::optional<int> restoreBacklight;  // the monitor's own level, set again at the end
};

// Why a table cannot be refined ("" when it can): only 17 × 17 × 17 tables on the domain 0…1 are
// written back.
std::string RefinementRefusal(const Lut3d& table);

struct RefinementOutcome {
  std::filesystem::path file;
  std::vector<double> means;  // mean ΔE00 (ΔE ITP for HDR) of the patches, per pass
  int bestPass = 0;           // the pass whose table the file now holds (0: the table as given)
  int readings = 0;
};

class LutRefinement final : public Procedure {
 public:
  static constexpr std::string_view kName = "refinement";

  explicit LutRefinement(RunEnvironment env) : env_(std::move(env)) {}

  // Starts a run when no procedure runs and both devices are there; true when it started.
  bool Start(RefinementRequest request);

  std::string_view name() const override { return kName; }
  std::vector<int> operationCodes() const override;
  void step(int operationCode) override;
  void stop() override;
  void endOnSilentDevice(RunEnd silent) override;
  bool running() const override;

  // The last refinement that ran to its end.
  const std::optional<RefinementOutcome>& outcome() const { return outcome_; }
  // Told after each reading: the pass (1…) and the patch (1…) of this pass.
  std::function<void(int pass, int patch, int patches)> onReading;

 private:
  void setUpMonitor();
  void drawPatch();
  void endPass();
  bool write(const Lut3d& table);
  void finish();
  void end(RunEnd how, const std::string& message);
  void fail(FailureKind kind, const std::string& reason);
  void leave();
  void send(MonitorCommand command, std::uint32_t value, Millis sleepMs);

  RunEnvironment env_;
  RefinementRequest request_;
  std::optional<TableTarget> target_;
  std::optional<RefinementPasses> passes_;
  std::vector<std::array<int, 3>> patches_;
  std::vector<RefinementReading> readings_;
  std::array<int, 3> drawn_{};
  int readingCount_ = 0;
  std::optional<RefinementOutcome> outcome_;
};

}  // namespace tintra
