// The monitor's analogue inputs (RGB and YPbPr): converters whose offset and gain errors reach
// the picture, and the auto colour calibration that trims them away over its run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/event_loop.h"
#include "sim/panel/panel_light.h"

namespace tintra::sim {

enum class InputKind { Digital, Rgb, Ypbpr };

// The input an input-source code selects: 7 and 8 component (YPbPr), 10 RGB, others digital.
InputKind InputKindOfSource(std::uint8_t sourceCode);

// One channel's trim registers, 128 trimming nothing.
struct ChannelTrim {
  std::uint8_t offset = 128;
  std::uint8_t gain = 128;
  bool operator==(const ChannelTrim&) const = default;
};
using InputTrims = std::array<ChannelTrim, 3>;

class AnalogueInputs {
 public:
  // `seed` draws the converters' errors, as they left the factory with this unit.
  explicit AnalogueInputs(std::uint32_t seed);

  // The level the video processing receives for a source level on input `kind` at `now`:
  // digital passes unchanged; an analogue input adds its channels' residual offset and gain
  // errors (on Y, Pb and Pr for the component input), clipped to the converter's range.
  RgbLevel convert(InputKind kind, const RgbLevel& level, Millis now) const;

  // Starts trimming an analogue input: one trim bit per channel decided per step, most
  // significant first, as a successive-approximation search does. False for the digital input.
  bool startAutoCalibration(InputKind kind, Millis now);
  bool calibrating(Millis now) const;
  // When the running calibration has decided every bit.
  std::optional<Millis> calibrationEnd() const;

  // The trims in effect at `now` (part-way through a run, the bits decided so far).
  InputTrims trims(InputKind kind, Millis now) const;
  void setTrims(InputKind kind, const InputTrims& trims);  // from the EEPROM at a restart

  // What is left of a channel's errors once trimmed (offset in full-scale units, gain as a
  // fraction of one).
  struct Residual {
    double offset = 0.0;
    double gain = 0.0;
  };
  Residual residual(InputKind kind, int channel, Millis now) const;

  static constexpr int kTrimBits = 8;
  static constexpr Millis kStepTime = 300;  // per trim bit: settle, average, compare

 private:
  struct Converter {
    std::array<double, 3> offsetError{};  // full-scale units
    std::array<double, 3> gainError{};    // fraction of one
    InputTrims trims{};
  };
  struct Run {
    InputKind kind;
    Millis startedAt;
  };
  const Converter& converter(InputKind kind) const;
  Converter& converter(InputKind kind);

  std::array<Converter, 2> converters_;  // RGB, YPbPr
  std::optional<Run> run_;
};

}  // namespace tintra::sim
