#include "meters/color_reading.h"

#include <gtest/gtest.h>

#include "meters/sensor_deviation.h"
#include "platform/controls.h"

namespace tintra {
namespace {

TEST(ColorReading, FromChromaticityUsesRobertsonAndThePolynomial) {
  ColorReading r;
  r.deltaE = 7.0;  // not touched
  r.SetFromChromaticity(0.3127, 0.3290, 120.5);
  EXPECT_EQ(r.cct, 6503);
  EXPECT_NEAR(r.uPrime, 0.19783, 1e-5);
  EXPECT_NEAR(r.v, 0.31221, 1e-5);
  EXPECT_NEAR(r.vPrime, 1.5 * r.v, 1e-12);
  EXPECT_NEAR(r.deltaUv, 0.0032, 1e-4);
  EXPECT_EQ(r.lv, 120.5);
  EXPECT_EQ(r.deltaE, 7.0);

  r.SetFromChromaticity(0.64, 0.33, 10.0);  // a saturated red: no Robertson temperature
  EXPECT_EQ(r.cct, 0);
}

TEST(ColorReading, FromTemperature) {
  struct Case {
    std::int32_t kelvin;
    double x, y;
  };
  for (const Case c : {Case{6500, 0.3128, 0.3290}, Case{6302, 0.3140, 0.3510}}) {
    ColorReading r;
    r.deltaUv = 0.5;
    r.SetFromTemperature(c.kelvin, 80.0);
    EXPECT_EQ(r.cct, c.kelvin);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_NEAR(r.uPrime, 4 * c.x / (-2 * c.x + 12 * c.y + 3), 1e-12);
    EXPECT_EQ(r.deltaUv, 0.0);
    EXPECT_EQ(r.lv, 80.0);
  }
  // Outside 1000…25000 K the chromaticity is cleared but u', v, v' are left alone.
  ColorReading r;
  r.SetFromChromaticity(0.3127, 0.3290, 1.0);
  const double u = r.uPrime;
  r.SetFromTemperature(25001, 5.0);
  EXPECT_EQ(r.cct, 25001);
  EXPECT_EQ(r.x, 0.0);
  EXPECT_EQ(r.y, 0.0);
  EXPECT_EQ(r.deltaUv, 0.0);
  EXPECT_EQ(r.uPrime, u);
}

TEST(ColorReading, CompareToTargetStoresTheDifference) {
  ColorReading target;
  target.SetFromTemperature(6500, 100.0);
  ColorReading sample = target;
  sample.CompareToTarget(target);
  EXPECT_EQ(sample.deltaE, 0.0);
  sample.lv = 800.0;  // twice the lightness: L = 116·2 − 16 = 216
  sample.CompareToTarget(target);
  EXPECT_NEAR(sample.deltaLStar, 116.0, 1e-9);
  EXPECT_NEAR(sample.deltaE, 116.0, 1e-9);
}

TEST(ColorReading, ShowReadingFillsTheValueColumn) {
  ListView list(1014);
  // As the main window builds it: a hidden column 0, the labels in column 1, values in column 2.
  for (const char* label : {"x", "y", "u'", "v'", "Lv", "T", "Δuv"})
    list.setItemText(list.addRow(""), 1, label);

  ColorReading r;
  r.SetFromChromaticity(0.3127, 0.3290, 120.5);
  r.cct = 6504;
  r.deltaUv = 0.0032;
  r.ShowReading(list);
  const std::vector<std::string> expected = {"0.3127", "0.3290", "0.1978", "0.4683",
                                             "120.50", " 6504",  "0.00320"};
  for (int row = 0; row < 7; ++row) EXPECT_EQ(list.itemText(row, 2), expected[row]) << row;
  EXPECT_EQ(list.itemText(5, 1), "T");

  r.cct = 0;  // off the locus: no temperature and no Δuv
  r.lv = 3.0;
  r.ShowReading(list);
  EXPECT_EQ(list.itemText(4, 2), "  3.00");
  EXPECT_EQ(list.itemText(5, 2), "----------");
  EXPECT_EQ(list.itemText(6, 2), "----------");
}

TEST(SensorDeviation, FieldsOutOfRangeOrNotIntegersCountAsZero) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"10", 10},     {"-5", -5},        {" 2 ", 2},  {"+7", 7},
                        {"1000", 1000}, {"-1000", -1000},  {"1500", 0}, {"-1001", 0},
                        {"abc", 0},     {"12abc", 0},      {"", 0},     {"+-3", 0},
                        {"1.5", 0},     {"99999999999", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ReadSensorDeviation(c.text, "0", "0").dx, c.value) << c.text;
  EXPECT_EQ(ReadSensorDeviation("10", "-5", "2"), (SensorDeviation{10, -5, 2}));
}

TEST(SensorDeviation, AddsTenThousandthsAndCandelas) {
  const CorrectedXyLv c = ApplySensorDeviation({10, -5, 2}, 0.3127, 0.3290, 120.5);
  EXPECT_NEAR(c.x, 0.3137, 1e-12);
  EXPECT_NEAR(c.y, 0.3285, 1e-12);
  EXPECT_NEAR(c.lv, 122.5, 1e-12);
}

}  // namespace
}  // namespace tintra
