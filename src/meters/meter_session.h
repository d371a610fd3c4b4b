// The meter operations the connection manager and the measurement cycle call, for every model.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "color/colorimetry.h"
#include "meters/color_reading.h"
#include "meters/jeti/jeti_meter.h"
#include "meters/k10/k10_protocol.h"
#include "meters/meter_settings.h"
#include "meters/spyder4/spyder4_meter.h"
#include "platform/event_loop.h"
#include "platform/log_sink.h"
#include "platform/serial_link.h"

namespace tintra {

class ComboBox;
class KClmtr;
class ListView;

// The long-lived objects the meters work with, all owned by the main window.
struct MeterContext {
  EventLoop& loop;
  LogSink& log;
  SerialLink& meterLink;  // the CA meters' port
  SerialPortOpener& ports;
  KClmtr& k10;
  JetiLibrary* jeti;      // nullptr when the JETI library is not installed
  SpyderLibrary* spyder;  // nullptr when the Spyder4 library is not installed
  // Shows a full-field pattern on the monitor, with its log line and sleep.
  std::function<void(int red, int green, int blue)> drawPattern;
  ComboBox& calFileBox;    // the Setup tab's "Cal File" box, filled for the K-10
  ListView& measuredData;  // the main window's "Measured Data" list
  std::ostream& console;   // the Spyder4 set-up writes a few lines here instead of the log
};

// The measurement cycle's mode: whether the meter is asked at all.
struct CycleMode {
  bool continuously = false;      // the main window's "Continuously" box
  bool operationRunning = false;  // OperationCode is not Idle
  bool readingWanted() const { return continuously || operationRunning; }
};

struct MeterState {
  bool meterPresent = false;
  double rawX = 0.0;  // the newest reading's chromaticity and luminance, deviation included
  double rawY = 0.0;
  double rawLv = 0.0;
  ColorMeasurement lastMeasurement;
  std::int32_t caFailureCount = 0;  // consecutive CA replies that were not a measurement
  K10Failure k10FailureLogged = K10Failure::None;  // logged once until a reading succeeds
  JetiState jeti;
  SpyderState spyder;
  ColorReading reading;  // the newest reading
};

enum class NextTick { Request, Completion };
struct RequestOutcome {
  NextTick next = NextTick::Completion;
  Millis delay = 0;
  bool operator==(const RequestOutcome&) const = default;
};

enum class Collected { NotWanted, Rejected, Taken };
struct CollectOutcome {
  int meterOk = 0;  // the meter's sign of life for its lamp
  Collected status = Collected::NotWanted;
  Millis requestDelay = 0;  // when no reading was taken: re-arm the request tick after this
};

class MeterSession {
 public:
  explicit MeterSession(MeterContext context) : ctx_(std::move(context)) {}

  // Opens the selected meter and sets meterPresent, logging any failure.
  void OpenMeter(const MeterSettings& settings);
  // CA series: remote mode and, for the CA-410, its set-up; other meters need none.
  void SendConnectionSequence(const MeterSettings& settings);
  // Closes the selected meter; afterwards no meter is present.
  void CloseMeter(const MeterSettings& settings);
  // The one-time preparation after a connection; returns the delay before the first request
  // tick.
  Millis InitializeMeter(const MeterSettings& settings);
  // The request tick's meter half.
  RequestOutcome RequestReading(const MeterSettings& settings, CycleMode mode);
  // The completion tick's meter half: the sign of life, and the newest reading when one is
  // wanted and the meter delivered it (shown in "Measured Data").
  CollectOutcome CollectReading(const MeterSettings& settings, CycleMode mode);
  // "Continuously" was clicked: a JETI measurement in progress is broken off.
  void BreakMeasurement(const MeterSettings& settings);

  MeterState state;

 private:
  void takeReading(const MeterSettings& settings, double x, double y, double lv);
  // One "SYS:" line when the K-10's readings start failing, or fail for a new reason.
  void logK10Failure();

  MeterContext ctx_;
};

}  // namespace tintra
