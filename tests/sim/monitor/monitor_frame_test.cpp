// The monitor's reading of incoming frames.
#include "sim/monitor/monitor_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tintra::sim {
namespace {

TEST(MonitorFrameDecoding, KnownLayoutsDecode) {
  struct Case {
    Bytes frame;
    MonitorFrame decoded;
  };
  const std::vector<Case> cases = {
      {{0xF7, 0x88, 0xFF, 0xFE, 0x00, 0xFF, 0x80, 0x00},
       {FrameClass::Command, 0x00, {0xFF, 0x80, 0x00}}},
      {{0xF6, 0x88, 0xFF, 0xFE, 0x01, 0x64, 0x99}, {FrameClass::Command, 0x01, {0x64, 0x99}}},
      {{0xF4, 0x89, 0xFF, 0xFE, 0x03}, {FrameClass::Query, 0x03, {}}},
      {{0xF3, 0xEE, 0xFF, 0x01}, {FrameClass::PlayPause, 1, {}}},
      {{0xF1, 0x9B}, {FrameClass::Poll, 0, {}}},
      {{0xFD, 0x88, 0xFF, 0xFE, 0x06, 'A', 'B', '1', '2', 0, 0, 0, 0, 0},
       {FrameClass::Command, 0x06, {'A', 'B', '1', '2', 0, 0, 0, 0, 0}}},
      {{0xFA, 0x88, 0xFF, 0xFE, 0x20, 0, 0, 0, 0, 0, 0}, {FrameClass::Command, 0x20, Bytes(6, 0)}},
      {{0xF7, 0x1B, 0xFF, 0xA0, 0x00, 0x21, 0x18, 0x01}, {FrameClass::EepromRead, 0, {}, 0x1801}},
      {{0xF8, 0x1A, 0xFF, 0xA0, 0x00, 0x03, 0x02, 0x48, 0x5A},
       {FrameClass::EepromWrite, 0, {}, 0x0248, 0x5A}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.frame));
    EXPECT_EQ(DecodeMonitorFrame(c.frame), c.decoded);
  }
}

TEST(MonitorFrameDecoding, MalformedFramesAreRefused) {
  const std::vector<Bytes> frames = {
      {},
      {0xF1},
      {0xF2, 0x9B},                                      // length byte says more follow
      {0x71, 0x9B},                                      // no frame marker
      {0xF5, 0x88, 0x00, 0xFE, 0x04, 0xFF},              // another monitor's address
      {0xF5, 0x88, 0xFF, 0x00, 0x04, 0xFF},              // not to the command target
      {0xF6, 0x88, 0xFF, 0xFE, 0x04, 0xFF, 0x00},        // one parameter too many for SaveEeprom
      {0xF5, 0x88, 0xFF, 0xFE, 0x00, 0xFF},              // DrawPattern needs three
      {0xF5, 0x88, 0xFF, 0xFE, 0x13, 0x00},              // unknown command
      {0xF4, 0x89, 0xFF, 0xFE, 0x04},                    // SaveEeprom cannot be queried
      {0xF3, 0xEE, 0xFF, 0x02},                          // neither play nor pause
      {0xF7, 0x1B, 0xFF, 0xA0, 0x00, 0x03, 0x18, 0x01},  // read class, write operation
      {0xF2, 0x55, 0x00},                                // unknown class
  };
  for (const auto& frame : frames)
    EXPECT_EQ(DecodeMonitorFrame(frame), std::nullopt) << testing::PrintToString(frame);
}

}  // namespace
}  // namespace tintra::sim
