// The Measure page on its own: the result list for the chosen targets and where results land.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pages/measure_page.h"
#include "platform/virtual_event_loop.h"

namespace tintra {
namespace {

using namespace measure;

class MeasurePageTest : public ::testing::Test {
 protected:
  MeasurePageTest() { page.OnInitDialog(); }
  Button& box(int id) { return page.controls().get<Button>(id); }
  void setBox(int id, bool ticked) {
    if (box(id).isChecked() != ticked) box(id).click();
  }
  ListView& list() { return page.controls().get<ListView>(kResults); }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (int row = 0; row < list().rowCount(); ++row) out.push_back(list().itemText(row, 0));
    return out;
  }
  static ColorReading reading(double x, double y, double lv) {
    ColorReading r;
    r.SetFromChromaticity(x, y, lv);
    return r;
  }

  VirtualEventLoop loop;
  CMeasure page{loop};
};

TEST_F(MeasurePageTest, ListRowsFollowTheChosenTargets) {
  const std::vector<std::string> colors = {"Black", "White",  "Red",     "Green",
                                           "Blue",  "Yellow", "Magenta", "Cyan"};
  const std::vector<std::string> fiveWhites = {"3200k", "5400k", "6500k", "9300k", "D-Cinema"};
  const std::vector<std::string> fourWhites = {"3200k", "5400k", "6500k", "9300k"};
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    bool gamma, color, temperature, overColorSpaces;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {true, true, true, false, join({{"Gamma"}, colors, fiveWhites})},
      {true, false, false, false, {"Gamma"}},
      {false, true, false, false, colors},
      {false, false, true, false, fiveWhites},
      {false, false, true, true, fourWhites},
      {true, false, true, true, join({{"Gamma"}, fourWhites})},
      {false, false, false, false, {}},
  };
  for (const Case& c : cases) {
    setBox(kGamma, c.gamma);
    setBox(kColor, c.color);
    setBox(kColorTemperature, c.temperature);
    setBox(kColorSpace, c.overColorSpaces);
    EXPECT_EQ(labels(), c.rows) << c.gamma << c.color << c.temperature << c.overColorSpaces;
    EXPECT_EQ(page.MeasureTargets, (c.gamma ? kGammaTarget : 0) | (c.color ? kColorTarget : 0) |
                                       (c.temperature ? kColorTemperatureTarget : 0));
  }
}

TEST_F(MeasurePageTest, ResultsLandInTheRowOfTheirSlotAndStayWithTheirColorSpace) {
  setBox(kGamma, false);
  setBox(kColorTemperature, false);
  page.ShowResultRow(2, reading(0.3127, 0.3290, 100.0));
  EXPECT_EQ(list().itemText(1, 0), "White");
  EXPECT_EQ(list().itemText(1, 1).substr(0, 20), "x:0.3127 y:0.3290 Lv");
  page.ShowResultRow(11, reading(0.3, 0.3, 1.0));  // a temperature slot, not chosen
  EXPECT_EQ(page.resultTexts[0][11], " ");

  setBox(kColorSpace, true);
  page.controls().get<ComboBox>(kColorSpaceChoice).select(6);
  EXPECT_EQ(page.currentColorSpace, 6);
  EXPECT_EQ(list().itemText(1, 1), " ") << "BT.2020 has no results yet";
  page.ShowResultRow(2, reading(0.31, 0.33, 90.0));
  page.controls().get<ComboBox>(kColorSpaceChoice).select(0);
  EXPECT_EQ(list().itemText(1, 1).substr(0, 8), "x:0.3127");
  setBox(kColorSpace, false);
  EXPECT_EQ(page.currentColorSpace, 0);

  page.controls().get<Button>(kClear).click();
  EXPECT_EQ(page.resultTexts[0][2], " ");
  EXPECT_EQ(page.resultTexts[6][2], " ");
}

TEST_F(MeasurePageTest, GraphSelectorAndGamutBoxDriveTheGraph) {
  page.controls().get<ComboBox>(kGraphMode).select(3);
  EXPECT_EQ(page.graph().mode(), GraphMode::CieUv);
  box(kGamut).click();
  EXPECT_TRUE(page.graph().showGamut());
  setBox(kColorSpace, true);
  page.controls().get<ComboBox>(kColorSpaceChoice).select(4);
  EXPECT_EQ(page.graph().selectedSet(), 4);
}

TEST_F(MeasurePageTest, ARunLocksThePageButMeasureWhichReadsStop) {
  setBox(kColorSpace, true);
  page.EnableMeasureControls(false, true);
  EXPECT_TRUE(box(kMeasure).isEnabled());
  EXPECT_EQ(box(kMeasure).caption(), "Stop");
  for (int id : std::initializer_list<int>{kPosition, kGamma, kColor, kColorSpace,
                                           kColorTemperature, kSaveReport, kGraphMode, kClear,
                                           kColorSpaceChoice, kColorSpaceBoxes[0]})
    EXPECT_FALSE(page.controls().control(id).isEnabled()) << id;
  page.EnableMeasureControls(true, true);
  EXPECT_EQ(box(kMeasure).caption(), "Measure");
  EXPECT_TRUE(page.controls().control(kColorSpaceBoxes[3]).isEnabled());
  setBox(kColorSpace, false);
  page.EnableMeasureControls(true, true);
  EXPECT_FALSE(page.controls().control(kColorSpaceBoxes[3]).isEnabled())
      << "the colour-space boxes only with Color Space";
}

TEST_F(MeasurePageTest, GammaRowShowsTheGraphsFitWithTwoDecimals) {
  std::vector<double> levels, luminances;
  for (int n = 0; n < 16; ++n) {
    levels.push_back(17.0 * n);
    luminances.push_back(100.0 * std::pow(17.0 * n / 255.0, 2.214));
  }
  page.ShowResultRow(0, ColorReading{});
  EXPECT_EQ(list().itemText(0, 1), " ") << "no fit, no gamma";
  page.graph().FeedGammaPoints(0, levels, luminances);
  page.ShowResultRow(0, ColorReading{});
  EXPECT_EQ(list().itemText(0, 1), "г= 2.21");
  EXPECT_EQ(page.resultTexts[0][0], "г= 2.21");
}

}  // namespace
}  // namespace tintra
