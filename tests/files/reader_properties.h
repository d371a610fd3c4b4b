// What must hold for any input to the file readers; checked by the fuzzers and by the replay of
// their corpus in the suite.
#pragma once

#include <string>
#include <string_view>

namespace tintra {

// Each returns an empty text when the property holds, otherwise what went wrong.
// A refused calibration file says why; an accepted one saves and loads back to the same tables.
std::string CheckCalibrationFileReader(std::string_view bytes);
// A refused target file says why; an accepted one has 1 to 32 rows that save and load back.
std::string CheckTargetFileReader(std::string_view bytes);
// A refused 3D LUT says why; an accepted one holds size³ finite entries over a domain of positive
// width, and its interpolation gives back its corner nodes.
std::string CheckCubeFileReader(std::string_view bytes);
// A refused correction matrix file says why; an accepted one names its instrument and display, has
// entries within the limit, and writes and reads back the same.
std::string CheckCcmxFileReader(std::string_view bytes);
// A refused colour-space calibration state says why; an accepted one saves and loads back the same.
std::string CheckRunStateReader(std::string_view bytes);
// Config.ini: a refused file leaves the defaults; accepted settings save and load back the same.
std::string CheckConfigReader(std::string_view bytes);
// A graph point file: refused with the number of its bad line and no points, or points within
// the chart's or the gamma view's ranges that save and load back the same.
std::string CheckChartPointReader(std::string_view bytes);
std::string CheckGammaPointReader(std::string_view bytes);
// A job recipe: refused with a reason, or steps each with a kind, in the file's order, their
// settings in order too, and name patterns that are accepted.
std::string CheckRecipeReader(std::string_view bytes);
// Station.ini: whatever it holds, the settings read save and load back the same.
std::string CheckStationSettingsReader(std::string_view bytes);

}  // namespace tintra
