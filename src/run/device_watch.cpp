// Whether the devices of a running measurement are still there.
#include "run/device_watch.h"

namespace tintra {

std::optional<RunEnd> DeviceWatch::check(const DeviceSigns& signs, Millis now) {
  if (signs.readingTaken) lastReadingAt_ = now;
  if (!signs.monitorLit) return RunEnd::MonitorSilent;
  if (!signs.meterPresent || !signs.meterLit || now - lastReadingAt_ > kMeterSilenceLimit)
    return RunEnd::MeterSilent;
  return std::nullopt;
}

}  // namespace tintra
