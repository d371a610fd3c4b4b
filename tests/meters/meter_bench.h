// A main window's worth of meter plumbing for tests: clock, log, links, controls and the session.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "meters/k10/kclmtr.h"
#include "meters/meter_session.h"
#include "platform/controls.h"
#include "platform/in_process_serial.h"
#include "platform/log_sink.h"
#include "platform/virtual_event_loop.h"

namespace tintra::testing {

struct DrawnPattern {
  int red, green, blue;
  Millis at;
  bool operator==(const DrawnPattern&) const = default;
};

class MeterBench {
 public:
  explicit MeterBench(JetiLibrary* jeti = nullptr, SpyderLibrary* spyder = nullptr)
      : MeterBench(ownLoop_, jeti, spyder) {}
  // On a clock shared with simulated devices made before the bench.
  MeterBench(VirtualEventLoop& sharedLoop, JetiLibrary* jeti, SpyderLibrary* spyder)
      : loop(sharedLoop),
        k10(ports, loop),
        session(MeterContext{loop, log, meterLink, ports, k10, jeti, spyder,
                             [this](int r, int g, int b) {
                               patterns.push_back({r, g, b, loop.now()});
                             },
                             calFileBox, measuredData, console}) {
    for (const char* label : {"x", "y", "u'", "v'", "Lv", "T", "Δuv"}) measuredData.addRow(label);
  }

  std::string shown(int row) const { return measuredData.itemText(row, kMeasuredDataValueColumn); }

 private:
  VirtualEventLoop ownLoop_;

 public:
  VirtualEventLoop& loop;
  RecordingLog log;
  InProcessPortOpener ports;
  SerialLink meterLink;
  KClmtr k10;
  ComboBox calFileBox{1068};
  ListView measuredData{1014};
  std::ostringstream console;
  std::vector<DrawnPattern> patterns;
  MeterSession session;
};

}  // namespace tintra::testing
