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

}  // namespace
}  // namespace tintra
