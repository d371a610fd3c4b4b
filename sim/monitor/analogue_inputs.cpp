#include "sim/monitor/analogue_inputs.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tintra::sim {
namespace {

// Trim steps: the offset register spans ±5 % of full scale, the gain register ±10 %.
constexpr double kOffsetLsb = 0.10 / 256.0;
constexpr double kGainLsb = 0.20 / 256.0;
// How far a unit's converters stray before trimming (inside what the registers can cancel).
constexpr double kOffsetSpread = 0.035;
constexpr double kGainSpread = 0.07;
constexpr int kNeutral = 128;

// BT.709 luma weights and the Pb, Pr scale factors of the component signal.
constexpr double kKr = 0.2126;
constexpr double kKb = 0.0722;
constexpr double kPbScale = 2.0 * (1.0 - kKb);  // 1.8556
constexpr double kPrScale = 2.0 * (1.0 - kKr);  // 1.5748
constexpr double kChromaZero = 0.5;             // Pb and Pr ride on mid-scale

// The register that best cancels `error`.
std::uint8_t bestRegister(double error, double lsb) {
  return static_cast<std::uint8_t>(std::clamp(kNeutral + std::lround(error / lsb), 0L, 255L));
}

// A successive-approximation search after `decided` bits: those bits of the final register,
// with the bit under test set.
std::uint8_t partialRegister(std::uint8_t final, int decided) {
  if (decided >= AnalogueInputs::kTrimBits) return final;
  const int low = AnalogueInputs::kTrimBits - decided;  // bits not yet decided
  const int kept = final & ~((1 << low) - 1);
  return static_cast<std::uint8_t>(kept | 1 << (low - 1));
}

std::array<double, 3> toComponents(const RgbLevel& rgb) {
  const double y = kKr * rgb.red + (1.0 - kKr - kKb) * rgb.green + kKb * rgb.blue;
  return {y, (rgb.blue - y) / kPbScale + kChromaZero, (rgb.red - y) / kPrScale + kChromaZero};
}

RgbLevel fromComponents(const std::array<double, 3>& c) {
  const double y = c[0];
  const double red = y + (c[2] - kChromaZero) * kPrScale;
  const double blue = y + (c[1] - kChromaZero) * kPbScale;
  const double green = (y - kKr * red - kKb * blue) / (1.0 - kKr - kKb);
  return {std::clamp(red, 0.0, 1.0), std::clamp(green, 0.0, 1.0), std::clamp(blue, 0.0, 1.0)};
}

}  // namespace

InputKind InputKindOfSource(std::uint8_t sourceCode) {
  switch (sourceCode) {
    case 7:
    case 8:
      return InputKind::Ypbpr;
    case 10:
      return InputKind::Rgb;
    default:
      return InputKind::Digital;
  }
}

AnalogueInputs::AnalogueInputs(std::uint32_t seed) {
  std::mt19937 draw(seed ^ 0xADC0ADC0u);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (Converter& c : converters_) {
    for (int channel = 0; channel < 3; ++channel) {
      c.offsetError[channel] = kOffsetSpread * unit(draw);
      c.gainError[channel] = kGainSpread * unit(draw);
    }
  }
}

const AnalogueInputs::Converter& AnalogueInputs::converter(InputKind kind) const {
  return converters_[kind == InputKind::Ypbpr ? 1 : 0];
}

AnalogueInputs::Converter& AnalogueInputs::converter(InputKind kind) {
  return converters_[kind == InputKind::Ypbpr ? 1 : 0];
}

bool AnalogueInputs::startAutoCalibration(InputKind kind, Millis now) {
  if (kind == InputKind::Digital) return false;
  // A run that finished before this one leaves its result behind.
  if (run_ && !calibrating(now)) converter(run_->kind).trims = trims(run_->kind, now);
  run_ = Run{kind, now};
  return true;
}

bool AnalogueInputs::calibrating(Millis now) const {
  return run_ && now < *calibrationEnd();
}

std::optional<Millis> AnalogueInputs::calibrationEnd() const {
  if (!run_) return std::nullopt;
  return run_->startedAt + kTrimBits * kStepTime;
}

InputTrims AnalogueInputs::trims(InputKind kind, Millis now) const {
  if (kind == InputKind::Digital) return {};
  const Converter& c = converter(kind);
  if (!run_ || run_->kind != kind) return c.trims;
  const auto decided =
      static_cast<int>(std::min<Millis>((now - run_->startedAt) / kStepTime, kTrimBits));
  InputTrims trims;
  for (int channel = 0; channel < 3; ++channel) {
    trims[channel].offset =
        partialRegister(bestRegister(c.offsetError[channel], kOffsetLsb), decided);
    trims[channel].gain = partialRegister(bestRegister(c.gainError[channel], kGainLsb), decided);
  }
  return trims;
}

void AnalogueInputs::setTrims(InputKind kind, const InputTrims& trims) {
  if (kind == InputKind::Digital) return;
  if (run_ && run_->kind == kind) run_.reset();
  converter(kind).trims = trims;
}

AnalogueInputs::Residual AnalogueInputs::residual(InputKind kind, int channel, Millis now) const {
  if (kind == InputKind::Digital || channel < 0 || channel > 2) return {};
  const Converter& c = converter(kind);
  const ChannelTrim trim = trims(kind, now)[channel];
  return {c.offsetError[channel] - (trim.offset - kNeutral) * kOffsetLsb,
          c.gainError[channel] - (trim.gain - kNeutral) * kGainLsb};
}

RgbLevel AnalogueInputs::convert(InputKind kind, const RgbLevel& level, Millis now) const {
  if (kind == InputKind::Digital) return level;
  auto through = [&](int channel, double value) {
    const Residual r = residual(kind, channel, now);
    return std::clamp(value * (1.0 + r.gain) + r.offset, 0.0, 1.0);
  };
  if (kind == InputKind::Rgb)
    return {through(0, level.red), through(1, level.green), through(2, level.blue)};
  auto components = toComponents(level);
  for (int channel = 0; channel < 3; ++channel)
    components[channel] = through(channel, components[channel]);
  return fromComponents(components);
}

}  // namespace tintra::sim
