// The K-10 halves of the meter operations: opening the driver and filling the "Cal File" box.
#include "meters/k10/k10_meter.h"

#include "platform/controls.h"

namespace tintra {

bool OpenK10(KClmtr& k10, LogSink& log, const std::string& portName) {
  // A port still open from before counts as no meter until the operator reconnects.
  if (k10.portIsOpen()) return false;
  k10.setPort(portName);
  k10.connect();
  if (!k10.portIsOpen()) {
    const K10Failure why =
        k10.lastFailure == K10Failure::None ? K10Failure::PortUnreadable : k10.lastFailure;
    log.LogLine(kLogSystem, K10FailureText(why));
    return false;
  }
  log.LogLine(kLogSystem, kOpenK10Prefix + k10.readSerialNumber() + ")");
  return true;
}

void InitializeK10(KClmtr& k10, LogSink& log, ComboBox& calFileBox) {
  const int inUse = k10.calFileID;
  log.LogLine(kLogSystem, "");
  calFileBox.clear();
  const auto names = k10.readCalFileNames();
  for (int i = 0; i < kK10OfferedCalFiles; ++i)
    calFileBox.addItem(names[static_cast<std::size_t>(i)]);
  for (int i = kK10OfferedCalFiles; i < kK10CalFileBoxEntries; ++i)
    calFileBox.addItem(std::to_string(i) + kReservedCalFileSuffix);
  calFileBox.setSelection(inUse);
  k10.selectCalFile(inUse);
  log.LogLine(kLogSystem, std::to_string(inUse));
}

}  // namespace tintra
