// The CA-210/310/410 command set, connection sequence, timings and log texts.
#pragma once

#include <array>
#include <string_view>

#include "platform/event_loop.h"

namespace tintra {

inline constexpr std::string_view kCaRemoteModeCommand = "COM,1\n";
inline constexpr std::string_view kCaSyncModeCommand = "MDS,0\n";  // sent at meter initialisation
inline constexpr std::string_view kCaMeasureCommand = "MES\n";

struct CaSetupCommand {
  std::string_view bytes;
  Millis wait;  // ms the meter is given before the next command
};

// What a CA-410 receives after "COM,1\n" at connection, in order; ends with the zero calibration.
inline constexpr std::array<CaSetupCommand, 7> kCa410SetupSequence = {{
    {"SCS,4,60.00\n", 100},
    {"FSC,1\n", 100},
    {"OPR,1\n", 100},
    {"MDS,0\n", 100},
    {"MCH,1\n", 100},
    {"LUS,1\n", 100},
    {"ZRC\n", 3000},
}};

inline constexpr Millis kCaMeasurementTime = 1000;  // blocking wait after "MES\n"
// Consecutive invalid replies after which the next one re-sends "COM,1\n".
inline constexpr int kCaFailuresBeforeRemoteMode = 2;

inline constexpr const char* kCannotOpenColorimeterPort = "Cannot open colorimeter port";

}  // namespace tintra
