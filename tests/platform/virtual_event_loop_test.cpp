#include "platform/virtual_event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintra {
namespace {

// Records what the core saw, with the clock at each event.
struct Recorder {
  explicit Recorder(VirtualEventLoop& eventLoop) : loop(eventLoop) {
    loop.setTimerHandler([this](int id) { log("T" + std::to_string(id)); });
    loop.setCommandHandler([this](int group, int value) {
      log("C" + std::to_string(group) + "." + std::to_string(value));
    });
  }
  void log(const std::string& what) { events.push_back(what + "@" + std::to_string(loop.now())); }
  VirtualEventLoop& loop;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST(VirtualEventLoop, RunsByDueTimeThenArmingOrder) {
  VirtualEventLoop loop;
  Recorder rec(loop);
  loop.setTimer(3, 100);
  loop.setTimer(1, 50);
  loop.setTimer(2, 100);
  loop.postCommand(4, 7);
  loop.scheduleDeviceEvent(50, [&] { rec.log("D"); });
  EXPECT_EQ(loop.nextDueTime(false), 0);
  EXPECT_EQ(loop.nextDueTime(true), 50);
  loop.runFor(1000);
  EXPECT_EQ(rec.events, (Events{"C4.7@0", "T1@50", "D@50", "T3@100", "T2@100"}));
  EXPECT_EQ(loop.now(), 1000);
}

TEST(VirtualEventLoop, RearmingReplacesAndKillingUnarmedIsHarmless) {
  VirtualEventLoop loop;
  Recorder rec(loop);
  loop.setTimer(2, 100);
  loop.runFor(60);
  loop.setTimer(2, 100);  // re-armed at 60: fires once, at 160
  loop.killTimer(9);
  EXPECT_TRUE(loop.isTimerArmed(2));
  loop.runFor(1000);
  EXPECT_EQ(rec.events, (Events{"T2@160"}));
  EXPECT_FALSE(loop.isTimerArmed(2));

  loop.setTimer(5, 10);
  loop.killTimer(5);
  loop.runFor(100);
  EXPECT_EQ(rec.events.size(), 1u);
}

TEST(VirtualEventLoop, PostedCommandQueuesBehindDueTicks) {
  VirtualEventLoop loop;
  Recorder rec(loop);
  loop.setTimer(1, 0);
  loop.postCommand(2, 3);
  loop.setTimer(4, 0);
  loop.runFor(0);
  EXPECT_EQ(rec.events, (Events{"T1@0", "C2.3@0", "T4@0"}));
}

TEST(VirtualEventLoop, SleepRunsOnlyDeviceEventsAndDefersCoreEvents) {
  VirtualEventLoop loop;
  std::vector<std::string> events;
  auto log = [&](const std::string& what) {
    events.push_back(what + "@" + std::to_string(loop.now()));
  };
  loop.setTimerHandler([&](int id) {
    log("T" + std::to_string(id));
    if (id == 1) {
      loop.setTimer(2, 100);                                   // falls due during the sleep
      loop.scheduleDeviceEvent(300, [&] { log("D"); });        // runs during the sleep
      loop.scheduleDeviceEvent(2000, [&] { log("D-late"); });  // after it
      loop.sleep(1000);
      log("woke");
    }
  });
  loop.setTimer(1, 10);
  loop.runFor(5000);
  EXPECT_EQ(events, (Events{"T1@10", "D@310", "woke@1010", "T2@1010", "D-late@2010"}));
}

TEST(VirtualEventLoop, RunUntilStopsAtPredicateOrLimit) {
  VirtualEventLoop loop;
  int fired = 0;
  loop.setTimerHandler([&](int id) {
    ++fired;
    loop.setTimer(id, 100);
  });
  loop.setTimer(1, 100);
  EXPECT_TRUE(loop.runUntil([&] { return fired == 3; }, 10'000));
  EXPECT_EQ(loop.now(), 300);
  EXPECT_FALSE(loop.runUntil([] { return false; }, 250));
  EXPECT_EQ(loop.now(), 550);
  EXPECT_EQ(fired, 5);
}

TEST(VirtualEventLoop, DeviceEventsScheduleFurtherDeviceEvents) {
  VirtualEventLoop loop;
  std::vector<Millis> at;
  std::function<void()> tick = [&] {
    at.push_back(loop.now());
    if (at.size() < 3) loop.scheduleDeviceEvent(5, tick);
  };
  loop.scheduleDeviceEvent(5, tick);
  loop.sleep(100);
  EXPECT_EQ(at, (std::vector<Millis>{5, 10, 15}));
  EXPECT_EQ(loop.now(), 100);
}

}  // namespace
}  // namespace tintra
