/*
 * Joins the core to a simulated device through one State shared by a SerialWire and the HostPort
 * it opens. Traffic in both directions travels as device events that hold only a weak pointer, so
 * an event that falls due after the wire is gone does nothing. Whether the wire is connected and
 * whether a port is open are checked when each event runs, not when it was scheduled.
 */
#include "platform/in_process_serial.h"

#include <algorithm>
#include <cmath>

namespace tintra {

struct SerialWire::State {
  State(EventLoop& l, SerialPeer& p) : loop(l), peer(p) {}
  EventLoop& loop;
  SerialPeer& peer;
  std::deque<std::uint8_t> toHost;
  LineSettings settings;
  bool open = false;
  bool connected = true;

  // The time is count × bits per character × 1000 / baud, in ms: at 10 bits per character and 9600
  // baud, 96 characters take 100 ms. A baud rate of 0 counts as 1.
  double transmissionTime(std::size_t count) const {
    return count * settings.bitsPerCharacter() * 1000.0 /
           std::max<std::uint32_t>(settings.baudRate, 1);
  }
};

class SerialWire::HostPort final : public SerialPort {
 public:
  explicit HostPort(std::shared_ptr<State> state) : state_(std::move(state)) {
    state_->open = true;
    // Bytes left from an earlier open are dropped, so each new port starts with an empty queue.
    state_->toHost.clear();
  }
  // This lets openHostPort succeed again, and sendToHost drops bytes until a port is opened.
  ~HostPort() override { state_->open = false; }
  HostPort(const HostPort&) = delete;
  HostPort& operator=(const HostPort&) = delete;

  bool configure(const LineSettings& settings) override {
    if (!state_->connected) return false;
    state_->settings = settings;
    state_->peer.hostConfigured(settings);
    return true;
  }

  // An empty queue gives an empty buffer; nullopt comes only while the wire is disconnected.
  std::optional<Bytes> read(std::size_t maxBytes) override {
    if (!state_->connected) return std::nullopt;
    auto& queue = state_->toHost;
    const auto n = std::min(maxBytes, queue.size());
    Bytes bytes(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(n));
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(n));
    return bytes;
  }

  bool write(std::span<const std::uint8_t> bytes) override {
    if (!state_->connected) return false;
    std::weak_ptr<State> weak = state_;
    // Rounded up, and timed at the line settings in force when the bytes are written.
    const auto delay = static_cast<Millis>(std::ceil(state_->transmissionTime(bytes.size())));
    state_->loop.scheduleDeviceEvent(delay, [weak, data = Bytes(bytes.begin(), bytes.end())] {
      if (auto state = weak.lock(); state && state->connected) state->peer.receiveFromHost(data);
    });
    return true;
  }

  std::size_t bytesWaiting() override { return state_->connected ? state_->toHost.size() : 0; }

  // Only the host's queue is emptied; bytes the peer has already scheduled still arrive later.
  void purge() override { state_->toHost.clear(); }

  const LineSettings& settings() const override { return state_->settings; }

 private:
  std::shared_ptr<State> state_;
};

SerialWire::SerialWire(EventLoop& loop, SerialPeer& peer)
    : state_(std::make_shared<State>(loop, peer)) {}

void SerialWire::sendToHost(Bytes bytes, Millis delay) {
  std::weak_ptr<State> weak = state_;
  state_->loop.scheduleDeviceEvent(delay, [weak, bytes = std::move(bytes)] {
    // Bytes sent to a closed or unplugged port are lost, as on a real line.
    if (auto state = weak.lock(); state && state->open && state->connected)
      state->toHost.insert(state->toHost.end(), bytes.begin(), bytes.end());
  });
}

double SerialWire::transmissionTime(std::size_t count) const {
  return state_->transmissionTime(count);
}

void SerialWire::setConnected(bool connected) {
  state_->connected = connected;
}
bool SerialWire::isConnected() const {
  return state_->connected;
}
bool SerialWire::isOpen() const {
  return state_->open;
}

std::unique_ptr<SerialPort> SerialWire::openHostPort() {
  if (state_->open || !state_->connected) return nullptr;
  return std::make_unique<HostPort>(state_);
}

std::unique_ptr<SerialPort> InProcessPortOpener::openPort(const std::string& name) {
  // Attached names win over the fallback; with no fallback, an unknown name opens nothing.
  if (auto wire = wires_.find(name); wire != wires_.end()) return wire->second->openHostPort();
  return fallback_ ? fallback_->openPort(name) : nullptr;
}

}  // namespace tintra
