// What the uniformity measurement logs and asks.
#pragma once

namespace tintra::uniformity {

inline constexpr const char* kPromptCaption = "Uniformity";
// Filled with the position's name.
inline constexpr const char* kPlaceProbe =
    "Place the probe at %s, where the marker is on the screen, and press OK.";
// Filled with the number of positions and the levels ("100% 50%").
inline constexpr const char* kStarted = "Uniformity: %d positions, centre first, at %s of white.";
// Filled with position name, level, luminance, deviation, Δu′v′, ΔE00 and the verdict.
inline constexpr const char* kPositionLine = "%s %d%%: Lv:%.2f (%+.1f%%) Δu'v':%.4f ΔE00:%.2f %s";
inline constexpr const char* kPass = "pass";
inline constexpr const char* kFail = "FAIL";
// Filled with the tolerances: ΔE00 and luminance deviation.
inline constexpr const char* kAllPass =
    "Uniformity: every position within ISO 14861 (ΔE00 <= %.1f, luminance within %.0f%% "
    "of the centre).";
// Filled with the failures, the results and the tolerances.
inline constexpr const char* kSomeFail =
    "Uniformity: %d of %d results outside ISO 14861 (ΔE00 <= %.1f, luminance within "
    "%.0f%% of the centre).";
// Filled with the positions measured.
inline constexpr const char* kCancelled = "Uniformity cancelled: %d of 9 positions measured.";
inline constexpr const char* kStoppedByUser =
    "Uniformity stopped by user: %d of 9 positions measured.";
inline constexpr const char* kMonitorSilent =
    "Uniformity stopped: the monitor does not answer (%d of 9 positions measured).";
inline constexpr const char* kMeterSilent =
    "Uniformity stopped: the colorimeter does not answer (%d of 9 positions measured).";
// What the reports say of the grid.
inline constexpr const char* kGridNote =
    "ISO 14861 asks for a finer grid than these 3 x 3 positions: this is an indication, not a "
    "conformance test.";

}  // namespace tintra::uniformity
