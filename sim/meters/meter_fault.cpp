#include "sim/meters/meter_fault.h"

#include <array>
#include <utility>

namespace tintra::sim {
namespace {

constexpr std::array<std::pair<MeterFault, std::string_view>, 7> kFaultNames{{
    {MeterFault::None, "none"},
    {MeterFault::Silence, "silence"},
    {MeterFault::Garbage, "garbage"},
    {MeterFault::Truncated, "truncated"},
    {MeterFault::Late, "late"},
    {MeterFault::ErrorReply, "error"},
    {MeterFault::Vanish, "vanish"},
}};

}  // namespace

std::optional<MeterFault> meterFaultNamed(std::string_view name) {
  for (const auto& [fault, text] : kFaultNames) {
    if (text == name) return fault;
  }
  return std::nullopt;
}

std::string_view nameOf(MeterFault fault) {
  for (const auto& [candidate, text] : kFaultNames) {
    if (candidate == fault) return text;
  }
  return "none";
}

void FaultSwitch::set(MeterFault fault, int replies) {
  fault_ = replies == 0 ? MeterFault::None : fault;
  repliesLeft_ = replies;
}

MeterFault FaultSwitch::takeForReply() {
  const MeterFault fault = fault_;
  if (repliesLeft_ > 0 && --repliesLeft_ == 0) fault_ = MeterFault::None;
  return fault;
}

Bytes randomBytes(std::size_t count, std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(rng));
  return bytes;
}

std::optional<Bytes> bendReply(Bytes reply, MeterFault fault, std::mt19937& rng) {
  switch (fault) {
    case MeterFault::Silence:
      return std::nullopt;
    case MeterFault::Garbage:
      return randomBytes(reply.size(), rng);
    case MeterFault::Truncated:
      reply.resize(reply.size() / 2);
      return reply;
    default:
      return reply;
  }
}

}  // namespace tintra::sim
