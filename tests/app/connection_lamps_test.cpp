#include "app/connection_lamps.h"

#include <gtest/gtest.h>

namespace tintra {
namespace {

TEST(ConnectionLamps, LightAtOnceAndDarkenAtTheFifthSilentTick) {
  ConnectionLamps lamps;
  auto changes = lamps.update(0, 0, true);
  EXPECT_TRUE(changes.monitor && changes.meter) << "forced: dark at the first silent tick";
  EXPECT_FALSE(lamps.monitorLit());

  changes = lamps.update(12, 0, false);
  EXPECT_TRUE(changes.monitor);
  EXPECT_FALSE(changes.meter);
  EXPECT_TRUE(lamps.monitorLit());

  for (int silent = 1; silent <= 4; ++silent) {
    EXPECT_FALSE(lamps.update(0, 0, false).monitor) << silent;
    EXPECT_TRUE(lamps.monitorLit());
  }
  EXPECT_TRUE(lamps.update(0, 0, false).monitor);
  EXPECT_FALSE(lamps.monitorLit());
  EXPECT_TRUE(lamps.update(3, 0, false).monitor) << "one good tick relights it";
}

// A device is told silent once when its lamp goes dark, and once when it never answers after
// Connect; not at Disconnect, and again only after it has answered.
TEST(ConnectionLamps, SilenceIsToldOnceUntilTheDeviceAnswers) {
  ConnectionLamps lamps;
  lamps.update(0, 0, true);
  lamps.watchAfresh();  // Connect
  for (int silent = 1; silent <= 4; ++silent)
    EXPECT_FALSE(lamps.update(7, 0, false).meterSilent) << silent;
  EXPECT_TRUE(lamps.update(7, 0, false).meterSilent) << "never answered since Connect";
  EXPECT_FALSE(lamps.update(7, 0, false).meterSilent) << "told once";

  lamps.update(7, 5, false);
  for (int silent = 1; silent <= 4; ++silent) lamps.update(7, 0, false);
  const auto dark = lamps.update(7, 0, false);
  EXPECT_TRUE(dark.meter && dark.meterSilent) << "fell silent after answering";
  EXPECT_FALSE(dark.monitorSilent);

  lamps.update(7, 5, false);
  EXPECT_FALSE(lamps.update(0, 0, true).meterSilent) << "Disconnect tells nothing";
  for (int tick = 0; tick < 10; ++tick) EXPECT_FALSE(lamps.update(0, 0, false).monitorSilent);
}

}  // namespace
}  // namespace tintra
