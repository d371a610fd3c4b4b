#include "platform/realtime_event_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tintra {
namespace {

// A timer armed at the end of a long handler counts from when it was armed, not from when the
// handler started.
TEST(RealTimeEventLoop, DelaysCountFromWhenTheyAreSet) {
  RealTimeEventLoop loop;
  Millis armedAt = 0;
  Millis firedAt = 0;
  loop.setTimerHandler([&](int id) {
    if (id == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a handler that takes long
      loop.setTimer(2, 40);
      armedAt = loop.now();
    } else {
      firedAt = loop.now();
    }
  });
  loop.setTimer(1, 0);
  ASSERT_TRUE(loop.runUntil([&] { return firedAt > 0; }, 2000));
  EXPECT_GE(armedAt, 60);
  EXPECT_GE(firedAt - armedAt, 40);
  EXPECT_EQ(loop.nextDueTime(false), std::nullopt);
}

}  // namespace
}  // namespace tintra
