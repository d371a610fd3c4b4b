// Whether the devices of a running measurement are still there, so that a run whose monitor or
// meter has fallen silent ends instead of waiting for ever.
#pragma once

#include <optional>

#include "platform/event_loop.h"

namespace tintra {

// How a run ended.
enum class RunEnd { Completed, StoppedByOperator, MonitorSilent, MeterSilent };

// What the completion tick learnt of the devices.
struct DeviceSigns {
  bool meterPresent = false;
  bool monitorLit = false;
  bool meterLit = false;
  bool readingTaken = false;
};

class DeviceWatch {
 public:
  // A meter that gives no reading for this long while a run waits for one has fallen silent.
  static constexpr Millis kMeterSilenceLimit = 30'000;

  void start(Millis now) { lastReadingAt_ = now; }
  // The silent device's ending, or none while both are alive.
  std::optional<RunEnd> check(const DeviceSigns& signs, Millis now);

 private:
  Millis lastReadingAt_ = 0;
};

}  // namespace tintra
