// The Spyder4 colorimeter library, as the program calls it.
#pragma once

#include <cstdint>
#include <span>

namespace tintra {

// Every call but DC_Shutdown returns 1 on success.
class SpyderLibrary {
 public:
  virtual ~SpyderLibrary() = default;

  // Starts the library; the buffer then begins with the meter's serial number.
  virtual std::int32_t DC_Startup(std::span<char> buffer) = 0;
  virtual std::int32_t DC_SetLED(std::int32_t mode, std::int32_t level) = 0;
  virtual std::int32_t DC_WriteAmbientLightControlRegVal(std::int32_t value) = 0;
  virtual std::int32_t DC_ReadAmbientLightLevel(std::uint16_t& level) = 0;
  virtual std::int32_t DC_UseCalibration(std::int32_t calibration) = 0;
  // Tristimulus values in thousandths (Y in thousandths of cd/m²).
  virtual std::int32_t DC_GetXYZ(std::int32_t mode, std::int32_t& X, std::int32_t& Y,
                                 std::int32_t& Z) = 0;
  virtual void DC_Shutdown() = 0;
};

}  // namespace tintra
