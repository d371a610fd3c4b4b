// The words of the CA-series line protocol as the simulated analysers speak it.
#pragma once

#include <string_view>

namespace tintra::sim {

// Commands: a name, then comma-separated arguments; a line feed or carriage return ends them.
inline constexpr std::string_view kCaRemoteMode = "COM";        // COM,1 remote, COM,0 local
inline constexpr std::string_view kCaMeasure = "MES";           // one measurement
inline constexpr std::string_view kCaDisplayMode = "MDS";       // MDS,0 xyLv, MDS,7 XYZ
inline constexpr std::string_view kCaSyncMode = "SCS";          // SCS,mode,frequency in Hz
inline constexpr std::string_view kCaMeasurementSpeed = "FSC";  // FSC,0 … FSC,3
inline constexpr std::string_view kCaProbe = "OPR";             // OPR,probe number
inline constexpr std::string_view kCaMemoryChannel = "MCH";     // MCH,0 … MCH,99
inline constexpr std::string_view kCaLuminanceUnit = "LUS";     // LUS,0 fL, LUS,1 cd/m²
inline constexpr std::string_view kCaZeroCalibration = "ZRC";

// Replies, each followed by kCaLineEnd.
inline constexpr std::string_view kCaOk = "OK00";
inline constexpr std::string_view kCaCommandError = "ER00";      // unknown, malformed or local
inline constexpr std::string_view kCaMeasurementError = "ER10";  // over range or probe fault
inline constexpr std::string_view kCaLineEnd = "\r\n";

inline constexpr int kCaDisplayXyLv = 0;
inline constexpr int kCaDisplayXyz = 7;
inline constexpr int kCaLuminanceFootLambert = 0;
inline constexpr int kCaLuminanceCandela = 1;

}  // namespace tintra::sim
