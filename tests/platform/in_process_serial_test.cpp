/*
 * Runs the serial link against a simulated device over an in-process wire driven by a virtual
 * clock, so that timing can be checked exactly. The fixture registers a SerialWire under a port
 * name with an InProcessPortOpener and points the link at that name. Behind the wire is an echo
 * device that answers with "OK:" and what it received. Tests open the link, write, advance the
 * loop with sleep and read what has arrived. They also cover exclusive opens, an unplugged cable,
 * purging, and passing unknown names on to another opener.
 */
#include "platform/in_process_serial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial_link.h"
#include "platform/virtual_event_loop.h"

namespace tintra {
namespace {

// Answers every line it receives with "OK:<line>" after 40 ms.
class EchoDevice final : public SerialPeer {
 public:
  // Called when host bytes have crossed the wire. It records the virtual arrival time, then sends
  // the reply back through the wire with a 40 ms delay, so the reply is due 40 ms after arrival.
  void receiveFromHost(std::span<const std::uint8_t> bytes) override {
    arrivals.push_back(loop->now());
    received.append(bytes.begin(), bytes.end());
    const std::string reply = "OK:" + std::string(bytes.begin(), bytes.end());
    wire->sendToHost(Bytes(reply.begin(), reply.end()), 40);
  }
  // Keeps the baud rate the host configured, so a test can check that an opened link starts at
  // 9600.
  void hostConfigured(const LineSettings& settings) override { baud = settings.baudRate; }

  VirtualEventLoop* loop = nullptr;
  SerialWire* wire = nullptr;
  std::string received;
  std::vector<Millis> arrivals;
  std::uint32_t baud = 0;
};

// Member order matters: loop and device are declared before wire, which is built from both. The
// constructor then gives the device its pointers back to the loop and the wire.
class InProcessSerial : public ::testing::Test {
 protected:
  InProcessSerial() : wire(loop, device) {
    device.loop = &loop;
    device.wire = &wire;
    opener.attach("SIM Meter", wire);
    link.portName = "SIM Meter";
  }

  // Reads in chunks of at most kReadChunk bytes until a read fails or returns nothing, and joins
  // what it gets.
  std::string readAll() {
    std::uint8_t buffer[SerialLink::kReadChunk];
    std::size_t count = 0;
    std::string text;
    while (Read(link, buffer, count) && count > 0) text.append(buffer, buffer + count);
    return text;
  }

  VirtualEventLoop loop;
  EchoDevice device;
  SerialWire wire;
  InProcessPortOpener opener;
  SerialLink link;
};

TEST_F(InProcessSerial, BytesCrossTheWireInVirtualTime) {
  ASSERT_TRUE(Open(link, opener));
  EXPECT_EQ(device.baud, 9600u);
  Write(link, "MES\n");  // 4 characters of 10 bits at 9600 baud: 4.17 ms on the wire
  EXPECT_EQ(readAll(), "");
  loop.sleep(44);
  // The 4.17 ms transfer completes at 5 ms on the virtual clock. The reply is due 40 ms after
  // that, at 45 ms, so it is still pending at 44 ms.
  EXPECT_EQ(device.arrivals, (std::vector<Millis>{5}));
  EXPECT_EQ(readAll(), "") << "the reply is due at 45 ms";
  loop.sleep(1);
  EXPECT_EQ(readAll(), "OK:MES\n");
}

TEST_F(InProcessSerial, OnePortPerWireAndUnknownNamesFail) {
  ASSERT_TRUE(Open(link, opener));
  SerialLink second;
  second.portName = "SIM Meter";
  EXPECT_FALSE(Open(second, opener));
  second.portName = "SIM Nothing";
  EXPECT_FALSE(Open(second, opener));
  // Closing the first link frees the wire, so the same name can be opened again.
  Close(link);
  second.portName = "SIM Meter";
  EXPECT_TRUE(Open(second, opener));
}

TEST_F(InProcessSerial, UnpluggedCableFailsReadsAndWritesAndOpens) {
  ASSERT_TRUE(Open(link, opener));
  Write(link, "A");
  wire.setConnected(false);
  loop.sleep(100);
  EXPECT_TRUE(device.received.empty()) << "bytes in flight are lost";
  EXPECT_FALSE(Write(link, "B"));
  std::uint8_t buffer[SerialLink::kReadChunk];
  std::size_t count = 0;
  // A failed read also sets the link's readError flag to 1.
  EXPECT_FALSE(Read(link, buffer, count));
  EXPECT_EQ(link.readError, 1);

  Close(link);
  // While the cable is unplugged an open fails, even though the link was closed cleanly.
  // Reconnecting lets it succeed.
  EXPECT_FALSE(Open(link, opener));
  wire.setConnected(true);
  EXPECT_TRUE(Open(link, opener));
}

TEST_F(InProcessSerial, PurgeDropsWhatHasArrived) {
  ASSERT_TRUE(Open(link, opener));
  Write(link, "X");
  loop.sleep(100);
  EXPECT_EQ(BytesWaiting(link), 4u);  // "OK:X"
  Purge(link);
  EXPECT_EQ(BytesWaiting(link), 0u);
}

// An opener that is given another opener tries its own attached wires first. It hands only the
// names it does not know to that other opener, which here was asked exactly once, for the unknown
// path.
TEST_F(InProcessSerial, FallsBackToTheSystemOpener) {
  struct CountingOpener final : SerialPortOpener {
    std::unique_ptr<SerialPort> openPort(const std::string& name) override {
      asked.push_back(name);
      return nullptr;
    }
    std::vector<std::string> asked;
  } system;
  InProcessPortOpener chained(&system);
  chained.attach("SIM Meter", wire);
  EXPECT_NE(chained.openPort("SIM Meter"), nullptr);
  EXPECT_EQ(chained.openPort("/dev/ttyUSB0"), nullptr);
  EXPECT_EQ(system.asked, (std::vector<std::string>{"/dev/ttyUSB0"}));
}

}  // namespace
}  // namespace tintra
