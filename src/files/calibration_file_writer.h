// Writing the calibration data file (".cal2").
#pragma once

#include <string>
#include <string_view>

#include "files/calibration_data.h"

namespace tintra {

// The whole file with CR LF line ends: the header, the ID, the backlight line with
// `backlightText` (the "Back light" box as it reads), the white gains and the gamma tables of
// the stored colour spaces.
std::string FormatCalibrationFile(const CalibrationData& data, std::string_view backlightText);

}  // namespace tintra
