// The auto-save countdown after a calibration and the prompt's own "OK".
#include <gtest/gtest.h>

#include "simulated_window.h"

namespace tintra {
namespace {

using namespace main_window;

class AutoSave : public SimulatedWindow {
 protected:
  void SetUp() override {
    connectCa310();
    mainButton(kContinuously).click();
    loop.runFor(1000);
  }
  // What the end of a successful calibration does to start the countdown.
  void startCountdown() {
    window->autoSaveCountdown = 15;
    loop.setTimer(kAutoSaveTimer, 1000);
  }
  // SaveEeprom frames the monitor received.
  std::vector<std::uint8_t> saves() {
    std::vector<std::uint8_t> values;
    for (const auto& frame : bench.monitor().frames()) {
      if (frame.frameClass == sim::FrameClass::Command && frame.code == 0x04)
        values.push_back(frame.parameters.at(0));
    }
    return values;
  }
};

TEST_F(AutoSave, CountsDownFromFifteenAndSavesAtTheTickThatShowsZero) {
  startCountdown();
  std::vector<std::string> shown;
  Millis started = loop.now();
  Millis zeroShownAt = 0;
  ASSERT_TRUE(loop.runUntil(
      [&] {
        if (auto* prompt = window->savePrompt()) {
          const auto& text = prompt->controls().get<Edit>(dialog_ids::kCountdown).text();
          if (shown.empty() || shown.back() != text) shown.push_back(text);
          if (text == "0 Sec" && zeroShownAt == 0) zeroShownAt = loop.now();
        }
        return !saves().empty();
      },
      30'000));
  ASSERT_EQ(shown.size(), 16u);
  EXPECT_EQ(shown.front(), "15 Sec");
  EXPECT_EQ(shown.back(), "0 Sec");
  EXPECT_EQ(saves(), std::vector<std::uint8_t>{0xFF});
  // The tick at 16 s shows 0 and saves; the handler's 2 s sleep follows the save.
  EXPECT_EQ(zeroShownAt - started, 18'000);
  EXPECT_FALSE(window->savePrompt()->isShown());
  EXPECT_EQ(window->autoSaveCountdown, 15);
}

TEST_F(AutoSave, OkSavesAtOnceAndStopsTheCountdown) {
  startCountdown();
  loop.runFor(3500);
  ModelessDialog* prompt = window->savePrompt();
  ASSERT_NE(prompt, nullptr);
  prompt->show();
  prompt->controls().get<Button>(dialog_ids::kOk).click();
  loop.runFor(0);
  EXPECT_EQ(saves(), std::vector<std::uint8_t>{0xFF});
  EXPECT_FALSE(prompt->isShown());
  EXPECT_FALSE(loop.isTimerArmed(kAutoSaveTimer));
  loop.runFor(20'000);
  EXPECT_EQ(saves().size(), 1u) << "no second, automatic save";
}

TEST_F(AutoSave, DisconnectStopsARunningCountdownAndEveryOtherTimer) {
  startCountdown();
  loop.setTimer(kDataCopyTimer, 1000);
  loop.runFor(3500);
  clickConnect();  // disconnect
  for (int id = kMeterSetupTimer; id <= kDataCopyTimer; ++id)
    EXPECT_FALSE(loop.isTimerArmed(id)) << "timer " << id;
  loop.runFor(20'000);
  EXPECT_FALSE(loop.hasCoreEvents());
  EXPECT_TRUE(saves().empty());
  EXPECT_EQ(logText().find("Save eeprom"), std::string::npos);
  EXPECT_FALSE(window->savePrompt()->isShown());
}

}  // namespace
}  // namespace tintra
