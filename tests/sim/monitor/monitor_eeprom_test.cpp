// Where the monitor's EEPROM keeps its colour data, and what it gives back.
#include "sim/monitor/monitor_eeprom.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sim/panel/factory_calibration.h"

namespace tintra::sim {
namespace {

PanelCalibration sampleCalibration() {
  PanelCalibration calibration = FactoryCalibration();
  calibration.backlight = 55;
  calibration.gammaCode = kGammaCodeDCinema;
  calibration.panelGammaTimes100 = 231;
  calibration.panelGammaOffset = 11;
  calibration.whiteGains[6][6] = {1, 2, 3};
  GammaTable table{};
  for (int code = 0; code < kGammaTableSize; ++code)
    table[code] = static_cast<std::uint16_t>(code * code / 2 + 30);
  calibration.gammaTables[0] = table;
  calibration.gammaTables[5] = table;
  return calibration;
}

TEST(MonitorEeprom, CalibrationRoundTrip) {
  const PanelCalibration saved = sampleCalibration();
  const MonitorEeprom eeprom(saved, "OX3-24HD", "CAL000001");
  const PanelCalibration loaded = eeprom.loadCalibration();
  EXPECT_EQ(loaded.whiteGains, saved.whiteGains);
  EXPECT_EQ(loaded.backlight, 55);
  EXPECT_EQ(loaded.gammaCode, kGammaCodeDCinema);
  EXPECT_EQ(loaded.panelGammaTimes100, 231);
  EXPECT_EQ(loaded.panelGammaOffset, 11);
  EXPECT_EQ(loaded.gammaTables[0], saved.gammaTables[0]);  // the native table whole
  EXPECT_FALSE(loaded.gammaTables[1]);
  // Other colour spaces keep 33 samples; the rest is interpolated between them.
  ASSERT_TRUE(loaded.gammaTables[5]);
  for (int code = 0; code < kGammaTableSize; ++code) {
    if (code % 8 == 0 || code == 255) {
      EXPECT_EQ((*loaded.gammaTables[5])[code], (*saved.gammaTables[5])[code]);
    }
    EXPECT_NEAR((*loaded.gammaTables[5])[code], (*saved.gammaTables[5])[code], 9) << code;
  }
  EXPECT_EQ(eeprom.modelText(), "OX3-24HD ");
  EXPECT_EQ(eeprom.calibrationId(), "CAL000001");
}

TEST(MonitorEeprom, LayoutKeepsIdentityOutsideTheColourData) {
  MonitorEeprom eeprom(FactoryCalibration(), "OX3-24HD", "ID");
  auto copiedBytes = [&] {
    std::vector<std::uint8_t> bytes;
    for (const auto& [first, last] :
         {std::pair{0x0020, 0x0234}, {0x0248, 0x03FF}, {0x1800, 0x19FF}})
      for (int address = first; address <= last; ++address)
        bytes.push_back(eeprom.read(static_cast<std::uint16_t>(address)));
    return bytes;
  };
  const auto before = copiedBytes();
  eeprom.setCalibrationId("OTHER-ID");
  EXPECT_EQ(copiedBytes(), before);  // a colour-data copy never carries the identity
  EXPECT_EQ(eeprom.read(0x0026), 'O');
  EXPECT_EQ(eeprom.read(0x002E), ' ');
  eeprom.setCalibrationId("LONGER-THAN-NINE");
  EXPECT_EQ(eeprom.calibrationId(), "LONGER-TH");
  EXPECT_EQ(eeprom.read(0x2000), 0xFF);  // beyond the part
  eeprom.write(0x2000, 0x00);
  EXPECT_EQ(eeprom.read(0x2000), 0xFF);
}

TEST(MonitorEeprom, SavingSomePresetsKeepsTheOthers) {
  PanelCalibration calibration = FactoryCalibration();
  MonitorEeprom eeprom(calibration, "M", "I");
  for (auto& space : calibration.whiteGains)
    for (auto& gains : space) gains = {7, 8, 9};
  calibration.backlight = 12;
  eeprom.storeCalibration(calibration, 0b0000101);  // presets 0 and 2
  const PanelCalibration loaded = eeprom.loadCalibration();
  const PanelCalibration factory = FactoryCalibration();
  for (int space = 0; space < kPanelColorSpaceCount; ++space) {
    for (int preset = 0; preset < kWhitePresetCount; ++preset) {
      const bool saved = preset == 0 || preset == 2;
      const RgbGains expected = saved ? RgbGains{7, 8, 9} : factory.whiteGains[space][preset];
      EXPECT_EQ(loaded.whiteGains[space][preset], expected) << space << "/" << preset;
    }
  }
  EXPECT_EQ(loaded.backlight, 12);
}

TEST(MonitorEeprom, BlankPartLoadsFactorySettings) {
  MonitorEeprom eeprom(sampleCalibration(), "M", "I");
  for (std::uint16_t address = 0x0020; address <= 0x0234; ++address) eeprom.write(address, 0xFF);
  EXPECT_EQ(eeprom.loadCalibration(), FactoryCalibration());
}

}  // namespace
}  // namespace tintra::sim
