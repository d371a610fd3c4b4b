// Serial wires between the core and simulated devices, timed on the event loop's clock.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/event_loop.h"
#include "platform/serial_port.h"

namespace tintra {

// The device end of a wire.
class SerialPeer {
 public:
  virtual ~SerialPeer() = default;
  // Bytes the host wrote, delivered once they have crossed the wire at the host's line speed.
  virtual void receiveFromHost(std::span<const std::uint8_t> bytes) = 0;
  // The host opened the port with these settings (a device may garble replies at a wrong speed).
  virtual void hostConfigured(const LineSettings& /*settings*/) {}
};

// One cable: what the host writes reaches the peer after its transmission time; what the peer
// sends becomes readable by the host at the time the peer chooses.
class SerialWire {
 public:
  SerialWire(EventLoop& loop, SerialPeer& peer);

  // Peer side: `bytes` become readable by the host `delay` ms from now.
  void sendToHost(Bytes bytes, Millis delay);
  // Peer side: time the host's line settings take to carry `count` characters, in ms.
  double transmissionTime(std::size_t count) const;
  // A cable pulled out: the open port fails every read and write, and it cannot be opened again
  // until reconnected.
  void setConnected(bool connected);
  bool isConnected() const;
  bool isOpen() const;

  // Host side: the port the core reads and writes; nullptr while already open or disconnected.
  std::unique_ptr<SerialPort> openHostPort();

 private:
  struct State;
  class HostPort;
  std::shared_ptr<State> state_;
};

// Names simulated wires ("SIM Monitor", ...) and opens them; other names go to `fallback`.
class InProcessPortOpener final : public SerialPortOpener {
 public:
  explicit InProcessPortOpener(SerialPortOpener* fallback = nullptr) : fallback_(fallback) {}

  void attach(const std::string& name, SerialWire& wire) { wires_[name] = &wire; }
  std::unique_ptr<SerialPort> openPort(const std::string& name) override;

 private:
  SerialPortOpener* fallback_;
  std::map<std::string, SerialWire*> wires_;
};

}  // namespace tintra
