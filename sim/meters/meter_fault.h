// Faults a simulated meter can be switched into, and how a fault bends one reply.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "platform/event_loop.h"
#include "platform/serial_port.h"

namespace tintra::sim {

enum class MeterFault {
  None,
  Silence,     // the reply is never sent
  Garbage,     // random bytes (or values) in place of the reply
  Truncated,   // only the first half of the reply arrives
  Late,        // the reply arrives long after it is due
  ErrorReply,  // the meter answers with its error reply
  Vanish,      // the port (or the device) disappears until the fault is cleared
};

// The names used on the command line: "none", "silence", "garbage", "truncated", "late",
// "error", "vanish".
std::optional<MeterFault> meterFaultNamed(std::string_view name);
std::string_view nameOf(MeterFault fault);

// The fault switched on for the next few replies, or for all of them.
class FaultSwitch {
 public:
  static constexpr int kEveryReply = -1;
  static constexpr Millis kDefaultLateBy = 4000;  // past every wait the program allows a reply

  void set(MeterFault fault, int replies = kEveryReply);
  MeterFault active() const { return fault_; }
  // The fault for the reply being made now; a counted fault wears off after its last reply.
  MeterFault takeForReply();

  Millis lateBy = kDefaultLateBy;

 private:
  MeterFault fault_ = MeterFault::None;
  int repliesLeft_ = kEveryReply;
};

// `reply` as it reaches the host under `fault` (Silence gives nothing; Late and Vanish leave the
// bytes alone: they change when and whether the bytes travel, not what they are).
std::optional<Bytes> bendReply(Bytes reply, MeterFault fault, std::mt19937& rng);
// `count` bytes of line noise.
Bytes randomBytes(std::size_t count, std::mt19937& rng);

}  // namespace tintra::sim
