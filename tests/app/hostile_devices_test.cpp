// The main window against devices that misbehave: what reaches the log, the labels and the lamps.
#include <gtest/gtest.h>

#include "simulated_window.h"

namespace tintra {
namespace {

using namespace main_window;

class HostileDevices : public SimulatedWindow {};

TEST_F(HostileDevices, ControlCharactersInTheVersionTextAreShownReplaced) {
  bench.monitor().setVersion("V1\x1B]0;owned\x07\r\nFAKE:injected line \xE9");
  connectCa310();
  const std::string shown = "V1?]0;owned???FAKE:injected line \u00E9";
  EXPECT_NE(logText().find("SYS:Monitor = " + shown + "\n"), std::string::npos) << logText();
  EXPECT_EQ(logText().find("\nFAKE:"), std::string::npos);
  EXPECT_EQ(logText().find('\x1B'), std::string::npos);
  EXPECT_EQ(window->controls().get<Edit>(kMonitorLabel).text(), shown);
}

TEST_F(HostileDevices, K10ThatStopsAnsweringDarkensItsLampAndGivesNoReadings) {
  choose("K-10", sim::kSimK10Port);
  clickConnect();
  ASSERT_TRUE(loop.runUntil([this] { return readings > 1; }, 30'000)) << logText();
  ASSERT_TRUE(lampLit(kMeterLamp));

  bench.k10().setFault(sim::MeterFault::Silence);
  const int before = readings;
  loop.runFor(60'000);
  EXPECT_FALSE(lampLit(kMeterLamp));
  EXPECT_LE(readings, before + 1) << "at most the reading already on its way";
  const std::string line = "SYS:K-10 gave no complete reply in time\n";
  const auto first = logText().find(line);
  EXPECT_NE(first, std::string::npos) << logText();
  EXPECT_EQ(logText().find(line, first + 1), std::string::npos) << "said once";
  EXPECT_GT(window->meters().state.reading.lv, 0.0) << "the last good reading stays shown";
}

}  // namespace
}  // namespace tintra
