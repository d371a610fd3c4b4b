// The simulated monitor: frames in over its serial wire, panel changes and replies out.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/in_process_serial.h"
#include "sim/monitor/analogue_inputs.h"
#include "sim/monitor/monitor_eeprom.h"
#include "sim/monitor/monitor_frame.h"
#include "sim/panel/panel.h"

namespace tintra::sim {

// Faults a test or the simulator's operator can switch on.
enum class MonitorFault {
  None,
  Silent,         // acts on frames, answers nothing
  Garbage,        // answers random bytes that are not a frame
  Truncated,      // answers only the first byte of each reply
  Late,           // answers after lateReplyDelay()
  ErrorReply,     // answers every query with a single NAK byte (0x15)
  NoInputSignal,  // no signal on any input: status 0, black video; patterns still draw
  Disconnected,   // the port disappears (the wire is unplugged)
  // Writes of what the monitor keeps (white gains, gamma tables, calibration ID, EEPROM bytes,
  // the save) are lost, as by a locked or worn-out unit; everything else works.
  DropWrites,
  // Each such write arrives with the lowest bit of its first data byte flipped, as over a noisy
  // line (the frames carry no checksum); the save itself is taken.
  CorruptWrites,
};

struct MonitorIdentity {
  std::string version = "ZNK24-OX3 V2.14 (sim)";  // longer than a short frame carries
  std::string model = "OX3-24HD";                 // up to 9 characters, at EEPROM 0x0026
  std::string calibrationId = "SIM000001";        // up to 9 characters
};

class SimulatedMonitor final : public SerialPeer {
 public:
  SimulatedMonitor(EventLoop& loop, Panel& panel, std::uint32_t seed = 1,
                   MonitorIdentity identity = {});

  SerialWire& wire() { return wire_; }
  Panel& panel() { return panel_; }

  void receiveFromHost(std::span<const std::uint8_t> bytes) override;

  void setFault(MonitorFault fault);
  MonitorFault fault() const { return fault_; }
  void setLateReplyDelay(Millis delay) { lateReplyDelay_ = delay; }
  Millis lateReplyDelay() const { return lateReplyDelay_; }

  // Power cycle: the panel takes the colour data saved in the EEPROM, the picture returns to the
  // input signal and the modes to their defaults.
  void restart();

  MonitorEeprom& eeprom() { return eeprom_; }
  const MonitorEeprom& eeprom() const { return eeprom_; }

  // What the monitor made of its input, for tests and the simulator's trace: the newest frames,
  // at least kFrameHistory of them once that many came (older ones are let go, so a long run
  // keeps its memory).
  static constexpr std::size_t kFrameHistory = 32768;
  const std::vector<MonitorFrame>& frames() const { return frames_; }
  int rejectedFrames() const { return rejectedFrames_; }

  std::string version() const { return identity_.version; }
  // The text the version query answers from now on (8-bit, any bytes).
  void setVersion(std::string version) { identity_.version = std::move(version); }
  std::string calibrationId() const { return eeprom_.calibrationId(); }
  std::uint8_t inputSource() const { return inputSource_; }
  bool calibrationExecution() const { return calibrationExecution_; }
  bool autoColorCalibrationRunning() const;
  const AnalogueInputs& analogueInputs() const { return analogue_; }
  // Whether the firmware is still programming its EEPROM (frames wait until it is done).
  bool busy() const { return loop_.now() < busyUntil_; }

 private:
  void takeFrame(const MonitorFrame& frame);
  // What the write faults let through of `frame`: nothing, it corrupted, or it as sent.
  std::optional<MonitorFrame> afterWriteFaults(const MonitorFrame& frame) const;
  void applyCommand(const MonitorFrame& frame);
  void answerQuery(std::uint8_t code);
  void reply(Bytes bytes, Millis processing);
  bool signalPresent() const;
  void takePendingFrames();
  void startAutoCalibration();
  void finishAutoCalibration(InputKind kind);
  void routeVideoInput();
  // Programs the EEPROM pages written since the last write cycle; the firmware does nothing else
  // meanwhile.
  void programEeprom();

  EventLoop& loop_;
  Panel& panel_;
  SerialWire wire_;
  std::mt19937 random_;
  MonitorIdentity identity_;
  MonitorEeprom eeprom_;
  MonitorFault fault_ = MonitorFault::None;
  Millis lateReplyDelay_ = 600;
  Bytes pending_;  // bytes of a frame not yet complete
  Millis pendingSince_ = 0;
  std::vector<MonitorFrame> frames_;
  int rejectedFrames_ = 0;
  std::uint8_t inputSource_ = 11;  // digital
  Millis signalLockedAt_ = 0;      // the input signal is usable from then on
  AnalogueInputs analogue_;
  Millis busyUntil_ = 0;
  bool resumeScheduled_ = false;
  bool calibrationExecution_ = false;
};

}  // namespace tintra::sim
