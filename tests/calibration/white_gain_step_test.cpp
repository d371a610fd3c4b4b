// One move of the white-point search, case by case.
#include "calibration/white_gain_step.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tintra {
namespace {

// Each case feeds one measurement into NextWhiteGains and compares the whole move. Every expected
// dY fits 10 × (√target − √luminance): 100 to 121 gives 10, 0.01 to 0.04 gives exactly 1, and 10
// to 121 gives 110 − 10√10 ≈ 78.4.
TEST(WhiteGainStep, MovesRoundsTransfersAndBacksOff) {
  struct Case {
    const char* name;
    GainTriple gains;
    double luminance, u, v;
    double target;
    bool dCinema;
    GainTriple next;
    // The expected luminance error that the move reports.
    double dY;
    // Whether the move is accepted as it stands; only the last case, with red and blue both at
    // 255, expects false.
    bool pass;
  };
  // The target chromaticity in u', v'. Each case moves its reading off these values by ±0.01 or
  // ±0.02 to push one channel.
  constexpr double u0 = 0.2, v0 = 0.46;
  const Case cases[] = {
      {"on target: every gain one lower",
       {128, 128, 128},
       120,
       u0,
       v0,
       120,
       false,
       {127, 127, 127},
       0.0,
       true},
      {"a gain of 0 stays 0", {0, 10, 10}, 120, u0, v0, 120, false, {0, 9, 9}, 0.0, true},
      {"|dY| of exactly 1 is none",
       {100, 100, 100},
       0.01,
       u0,
       v0,
       0.04,
       false,
       {99, 99, 99},
       0.0,
       true},
      {"u' high: red down, green up",
       {100, 100, 100},
       120,
       u0 + 0.01,
       v0,
       120,
       false,
       {95, 104, 99},
       0.0,
       true},
      {"v' high: blue up",
       {100, 100, 100},
       120,
       u0,
       v0 + 0.01,
       120,
       false,
       {99, 99, 107},
       0.0,
       true},
      {"too dark: all up by dY",
       {100, 100, 100},
       100,
       u0,
       v0,
       121,
       false,
       {110, 110, 110},
       10.0,
       true},
      {"D-Cinema: a third of dY",
       {100, 100, 100},
       100,
       u0,
       v0,
       121,
       true,
       {103, 103, 103},
       10.0 / 3,
       true},
      {"blue below 0 lifts red and green",
       {100, 100, 3},
       120,
       u0,
       v0 - 0.01,
       120,
       false,
       {103, 103, 0},
       0.0,
       true},
      {"red excess moves to green and blue",
       {250, 200, 200},
       100,
       u0 - 0.02,
       v0,
       121,
       false,
       {255, 189, 197},
       0.0,
       true},
      {"no transfer with |dY| of 50 or more",
       {250, 200, 200},
       10,
       u0,
       v0,
       121,
       false,
       {328, 278, 278},
       -10 * (std::sqrt(10.0) - 11),
       true},
      {"blue excess moves to red and green",
       {254, 200, 250},
       120,
       u0,
       v0 + 0.02,
       120,
       false,
       {244, 190, 255},
       0.0,
       true},
      {"red and blue full: red backs off to 250",
       {255, 200, 254},
       120,
       u0 - 0.0025,
       v0 + 0.0025,
       120,
       false,
       {250, 197, 255},
       0.0,
       false},
  };
  // SCOPED_TRACE puts the case's name on any failure inside this iteration.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WhiteGainMove move =
        NextWhiteGains({c.gains, c.luminance, c.u, c.v, c.target, u0, v0, c.dCinema});
    EXPECT_EQ(move.next, c.next);
    EXPECT_NEAR(move.dY, c.dY, 1e-9);
    EXPECT_EQ(move.pass, c.pass);
    // A move backs off exactly when it does not pass.
    EXPECT_EQ(move.backedOff, !c.pass);
  }
  // Each gain is clamped to 0..255 on its own: -3 becomes 0, 300 becomes 255, 128 is kept. The
  // unclamped 328 in the large-dY case shows that NextWhiteGains does not do this clamping.
  EXPECT_EQ(LimitedGains({-3, 300, 128}), (GainTriple{0, 255, 128}));
}

}  // namespace
}  // namespace tintra
