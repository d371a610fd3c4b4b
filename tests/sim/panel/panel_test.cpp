// The simulated panel's physics: backlight, gains, colour spaces, gamma, presets, settling.
#include "sim/panel/panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color/colorimetry.h"
#include "platform/virtual_event_loop.h"
#include "sim/panel/panel_physics.h"

namespace tintra::sim {
namespace {

ColorMeasurement colorOf(const Xyz& light) {
  return ComputeColorimetry(light.X, light.Y, light.Z);
}

class PanelTest : public ::testing::Test {
 protected:
  Xyz fieldLight(int red, int green, int blue) {
    panel.drawFullField(red, green, blue);
    return panel.steadyLight();
  }
  // Exponent of the grey response at mid-grey: log of the relative light over log of the level.
  double midGreyGamma() {
    const double black = fieldLight(0, 0, 0).Y;
    const double white = fieldLight(255, 255, 255).Y;
    const double mid = fieldLight(128, 128, 128).Y;
    return std::log((mid - black) / (white - black)) / std::log(128.0 / 255.0);
  }

  VirtualEventLoop loop;
  // At its working temperature: these tests look at everything but the warm-up.
  static constexpr PanelTraits kWarm{.coldStart = false};
  Panel panel{loop, 3, kWarm};
};

TEST_F(PanelTest, BacklightScalesTheNativeWhite) {
  panel.setColorProcessingDisabled(true);
  panel.setBacklight(100);
  EXPECT_NEAR(fieldLight(255, 255, 255).Y, 450.0, 1.0);
  const auto white = colorOf(fieldLight(255, 255, 255));
  EXPECT_NEAR(white.x, kNativeWhite.x, 0.001);
  EXPECT_NEAR(white.y, kNativeWhite.y, 0.001);
  EXPECT_GT(white.cct, 7000.0);  // a bluish native white, away from D65
  EXPECT_LT(fieldLight(0, 0, 0).Y, 0.5);

  double previous = 0.0;
  for (const int level : {0, 1, 20, 50, 80, 99, 100}) {
    panel.setBacklight(level);
    const double luminance = fieldLight(255, 255, 255).Y;
    EXPECT_GT(luminance, previous) << level;
    EXPECT_NEAR(luminance / 450.35, BacklightScale(level), 0.01) << level;
    previous = luminance;
  }
  panel.setBacklight(250);  // out of range: held at full
  EXPECT_EQ(panel.calibration().backlight, 100);
}

TEST_F(PanelTest, EachGainMovesWhiteItsOwnWay) {
  struct Case {
    int channel;
    int duSign;  // sign of the change of u' when the gain rises
    int dvSign;
  };
  const Case cases[] = {{0, +1, +1}, {1, -1, +1}, {2, -1, -1}};
  panel.selectTemperature(6500);
  const RgbGains start{120, 110, 100};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    std::vector<double> u, v, luminance;
    for (int step = 0; step <= 60; ++step) {
      RgbGains gains = start;
      std::uint8_t& gain = c.channel == 0 ? gains.red : c.channel == 1 ? gains.green : gains.blue;
      gain = static_cast<std::uint8_t>(gain + step);
      panel.setWhiteGains(gains);
      const auto color = colorOf(fieldLight(255, 255, 255));
      u.push_back(color.uPrime);
      v.push_back(color.vPrime);
      luminance.push_back(color.Y);
    }
    for (std::size_t i = 1; i < u.size(); ++i) {
      EXPECT_GT((u[i] - u[i - 1]) * c.duSign, 0.0) << i;
      EXPECT_GT((v[i] - v[i - 1]) * c.dvSign, 0.0) << i;
      EXPECT_GT(luminance[i], luminance[i - 1]) << i;
      // Smooth: no step more than 30 % off its neighbour.
      if (i > 1) {
        EXPECT_NEAR((u[i] - u[i - 1]) / (u[i - 1] - u[i - 2]), 1.0, 0.3) << i;
      }
    }
  }
}

TEST_F(PanelTest, ColourSpacesEmulateTheirPrimaries) {
  struct Case {
    int colorSpace;
    int red, green, blue;
    double x, y, tolerance;
  };
  const std::vector<Case> cases = {
      {1, 255, 0, 0, 0.640, 0.330, 0.008},
      {1, 0, 255, 0, 0.300, 0.600, 0.008},
      {1, 0, 0, 255, 0.150, 0.060, 0.008},
      // Before a gamma table is uploaded the untabled tone response tints what the other
      // channels add to a primary.
      {2, 255, 0, 0, 0.630, 0.340, 0.010},
      {3, 0, 255, 0, 0.290, 0.600, 0.008},
      {5, 255, 0, 0, 0.680, 0.320, 0.008},
      {5, 0, 0, 255, 0.150, 0.060, 0.008},
      // Beyond this panel: held at its native green.
      {6, 0, 255, 0, 0.248, 0.695, 0.008},
      {4, 0, 255, 0, 0.248, 0.695, 0.05},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.colorSpace << ": " << c.red << "," << c.green << "," << c.blue);
    panel.showColorSpace(c.colorSpace);
    const auto color = colorOf(fieldLight(c.red, c.green, c.blue));
    EXPECT_NEAR(color.x, c.x, c.tolerance);
    EXPECT_NEAR(color.y, c.y, c.tolerance);
  }
  // With colour processing disabled every colour space shows the native primaries.
  panel.setColorProcessingDisabled(true);
  for (int primary = 0; primary < 3; ++primary) {
    const auto color =
        colorOf(fieldLight(primary == 0 ? 255 : 0, primary == 1 ? 255 : 0, primary == 2 ? 255 : 0));
    EXPECT_NEAR(color.x, kNativePrimaries[primary].x, 0.003) << primary;
    EXPECT_NEAR(color.y, kNativePrimaries[primary].y, 0.003) << primary;
  }
}

TEST_F(PanelTest, UploadedGammaTableMakesGreysFollowTheTarget) {
  // Without a table the monitor assumes a pure 2.2 panel; this one is not.
  const double untabled = midGreyGamma();
  EXPECT_GT(std::abs(untabled - 2.2), 0.05);

  // Measure the raw grey response as a gamma calibration does and upload it.
  panel.measureGammaOf(0);
  GammaTable table{};
  for (int code = 0; code < 256; ++code)
    table[code] = static_cast<std::uint16_t>(std::lround(fieldLight(code, code, code).Y * 100.0));
  for (int start = 0; start < 256; start += 4)
    panel.writeGammaTable(start, std::span(table).subspan(static_cast<std::size_t>(start), 4));
  panel.showColorSpace(0);
  ASSERT_TRUE(panel.calibration().gammaTables[0]);

  struct Case {
    std::uint8_t code;
    std::uint8_t offset;
    double gamma;
  };
  const Case cases[] = {{14, 8, 2.2}, {16, 8, 2.35}, {19, 8, 2.6}, {14, 10, 2.25}, {14, 0, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.code} << " offset " << int{c.offset});
    ASSERT_TRUE(panel.setGammaCode(c.code));
    panel.setDefaultPanelGamma(230, c.offset);
    EXPECT_NEAR(midGreyGamma(), c.gamma, 0.01);
  }
  EXPECT_FALSE(panel.setGammaCode(15));
  EXPECT_EQ(panel.calibration().gammaCode, 14);

  // A table that does not rise cannot be used: the default panel gamma stands in.
  panel.measureGammaOf(0);
  panel.writeGammaTable(252, std::vector<std::uint16_t>{0, 0, 0, 0});
  panel.showColorSpace(0);
  panel.setDefaultPanelGamma(220, 8);
  EXPECT_NEAR(midGreyGamma(), untabled, 1e-9);
}

TEST_F(PanelTest, TemperatureCodesSelectPresets) {
  struct Case {
    std::uint16_t code;
    int preset;
    double x, y;
  };
  const Case cases[] = {
      {3200, 0, 0.4234, 0.3990},           {0x8000 | 4300, 1, 0.3672, 0.3674},
      {5400, 2, 0.3338, 0.3439},           {0x8000 | 6500, 3, 0.3127, 0.3290},
      {0x8000 | 7800, 4, 0.2964, 0.3062},  {9300, 5, 0.2848, 0.2932},
      {0x8000 | 11000, 6, 0.3140, 0.3510},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(panel.selectTemperature(c.code));
    EXPECT_EQ(panel.whitePreset(), c.preset);
    const auto white = colorOf(fieldLight(255, 255, 255));
    // Factory presets are aimed roughly: calibration has work left, but not much.
    EXPECT_NEAR(white.x, c.x, 0.01);
    EXPECT_NEAR(white.y, c.y, 0.01);
  }
  EXPECT_FALSE(panel.selectTemperature(5000));
  EXPECT_EQ(panel.whitePreset(), 6);

  // Each colour space keeps its own gains per preset.
  panel.selectTemperature(6500);
  panel.setWhiteGains({10, 20, 30});
  panel.showColorSpace(2);
  EXPECT_NE(panel.whiteGains(), (RgbGains{10, 20, 30}));
  panel.showColorSpace(0);
  EXPECT_EQ(panel.whiteGains(), (RgbGains{10, 20, 30}));
  panel.selectTemperature(3200);
  EXPECT_NE(panel.whiteGains(), (RgbGains{10, 20, 30}));
}

TEST_F(PanelTest, LightSettlesAfterAChangeAndCarriesSeededNoise) {
  panel.drawFullField(0, 0, 0);
  loop.runFor(5000);
  panel.drawFullField(255, 255, 255);
  const double target = panel.steadyLight().Y;
  EXPECT_LT(panel.measure().Y, 1.0);  // the cells have not moved yet
  loop.runFor(40);
  const double halfway = panel.measure().Y;
  EXPECT_GT(halfway, 0.4 * target);
  EXPECT_LT(halfway, 0.8 * target);
  loop.runFor(1000);
  std::vector<double> readings;
  for (int i = 0; i < 50; ++i) readings.push_back(panel.measure().Y);
  double mean = 0.0, spread = 0.0;
  for (const double r : readings) mean += r / readings.size();
  for (const double r : readings) spread += (r - mean) * (r - mean) / readings.size();
  EXPECT_NEAR(mean, target, 0.002 * target);
  EXPECT_GT(std::sqrt(spread), 0.0002 * target);
  EXPECT_LT(std::sqrt(spread), 0.003 * target);

  Panel twin(loop, 3, kWarm), other(loop, 4, kWarm);
  for (auto* p : {&twin, &other}) p->drawFullField(255, 255, 255);
  loop.runFor(2000);
  Panel again(loop, 3, kWarm);
  again.drawFullField(255, 255, 255);
  loop.runFor(2000);
  const double first = twin.measure().Y;
  EXPECT_EQ(again.measure().Y, first);
  EXPECT_NE(other.measure().Y, first);
}

TEST_F(PanelTest, PatternGenerator) {
  const Xyz white8 = fieldLight(255, 255, 255);
  panel.drawGammaLevel(1023);
  EXPECT_EQ(panel.source(), PictureSource::GammaLevel);
  EXPECT_NEAR(panel.steadyLight().Y, white8.Y, 1e-9);
  panel.drawGammaLevel(513);  // 10-bit 513 is 8-bit 128 within a quarter step
  EXPECT_NEAR(panel.steadyLight().Y, fieldLight(128, 128, 128).Y, 0.3);

  panel.drawCustomPattern(3);  // luma ramp: mid-grey under the probe
  const double ramp = panel.steadyLight().Y;
  EXPECT_NEAR(ramp, fieldLight(128, 128, 128).Y, 1.0);
  panel.drawCustomPattern(1);  // 100% bars: green beside magenta
  const double bars = panel.steadyLight().Y;
  EXPECT_NEAR(bars, (fieldLight(0, 255, 0).Y + fieldLight(255, 0, 255).Y) / 2, 1e-9);
  panel.drawCustomPattern(77);  // unknown: the input calibration pattern, half white
  const double unknown = panel.steadyLight().Y;
  EXPECT_NEAR(unknown, (fieldLight(0, 0, 0).Y + white8.Y) / 2, 1e-9);

  panel.play();
  const double now = panel.steadyLight().Y;
  loop.runFor(1500);
  EXPECT_GT(std::abs(panel.steadyLight().Y - now), 1.0);  // moving pictures
  panel.pause();
  const double frozen = panel.steadyLight().Y;
  loop.runFor(1500);
  EXPECT_EQ(panel.steadyLight().Y, frozen);
  panel.setInputSignal(false);
  const double dark = panel.steadyLight().Y;
  EXPECT_NEAR(dark, fieldLight(0, 0, 0).Y, 1e-9);

  for (const int place : {0, 8}) {
    panel.setMarker(place);
    EXPECT_EQ(panel.marker(), place);
  }
  panel.setMarker(10);
  EXPECT_EQ(panel.marker(), -1);
}

}  // namespace
}  // namespace tintra::sim
