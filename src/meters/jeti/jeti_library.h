// The JETI spectroradiometer's device and core libraries, as the program calls them.
#pragma once

#include <cstdint>

namespace tintra {

// Every call returns 0 on success. Handles come from JETI_OpenRadioEx.
class JetiLibrary {
 public:
  virtual ~JetiLibrary() = default;

  // Device library.
  virtual std::int32_t JETI_GetNumRadioEx(std::uint32_t& count) = 0;
  virtual std::int32_t JETI_GetSerialRadioEx(std::uint32_t deviceIndex, std::int32_t& first,
                                             std::int32_t& second) = 0;
  virtual std::int32_t JETI_OpenRadioEx(std::uint32_t deviceIndex, std::uint32_t& handle) = 0;
  // Starts a measurement in the background; the program passes (handle, 0, 1, 1).
  virtual std::int32_t JETI_MeasureEx(std::uint32_t handle, std::int32_t integrationTime,
                                      std::int32_t averages, std::int32_t step) = 0;
  // status > 0 while measuring; the result 255 means the device is lost.
  virtual std::int32_t JETI_MeasureStatusEx(std::uint32_t handle, std::int32_t& status) = 0;
  // Tristimulus values of the finished measurement over [beginNm, endNm]; Y in cd/m².
  virtual std::int32_t JETI_ChromXYZEx(std::uint32_t handle, std::int32_t beginNm,
                                       std::int32_t endNm, float& X, float& Y, float& Z) = 0;
  virtual std::int32_t JETI_MeasureBreakEx(std::uint32_t handle) = 0;
  virtual std::int32_t JETI_CloseRadioEx(std::uint32_t handle) = 0;

  // Core library, reached by ordinal.
  virtual std::int32_t CoreOrdinal6(std::uint32_t handle) = 0;  // break a running measurement
  virtual std::int32_t CoreOrdinal101(std::uint32_t handle, std::int32_t& valueA) = 0;
  virtual std::int32_t CoreOrdinal102(std::uint32_t handle, std::int32_t& valueB) = 0;
  virtual std::int32_t CoreOrdinal104(std::uint32_t handle, std::int32_t value) = 0;
  virtual std::int32_t CoreOrdinal106(std::uint32_t handle, std::int32_t value) = 0;
  virtual std::int32_t CoreOrdinal115(std::uint32_t handle, std::int32_t value) = 0;
};

}  // namespace tintra
