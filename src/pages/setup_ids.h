// Control ids, list contents and messages of the Setup page.
#pragma once

#include <array>

namespace tintra::setup {

// Control ids of the page.
enum Id : int {
  kMonitorPort = 1008,
  kMeterModel = 1017,
  kMeterPort = 1009,
  kBaudRate = 1010,
  kDataBits = 1012,
  kParity = 1013,
  kStopBits = 1014,
  kCalFile = 1024,
  kJetiDevice = 1018,
  kSearch = 1073,
  kPattern = 1011,
  kRed = 1037,
  kGreen = 1038,
  kBlue = 1039,
  kRedSpin = 1040,
  kGreenSpin = 1041,
  kBlueSpin = 1042,
  kDrawPattern = 1043,
  kExitPattern = 1044,
  kAgingTime = 1087,
  kMeasurePeriod = 1086,
  kAgingStart = 1052,
  kAgingSave = 1053,
  kStartCalibrationAfterAging = 1088,
  kDeviationX = 1083,
  kDeviationY = 1084,
  kDeviationLv = 1085,
  kReadEeprom = 1048,
  kWriteEeprom = 1049,
  kCopyProgress = 1050,
  kAudioAlarm = 1082,
  kGammaColorDisable = 1051,
  kMeasurementWait = 1059,
  kMeasurementWaitSpin = 1054,
  kMeasurementDelay = 1058,
  kMeasurementDelaySpin = 1046,
  kWhitePriority = 1055,
  kWhitePrioritySpin = 1047,
  kColorSpaceStep = 1026,
  kMeasureAfterCalibration = 1094,
  kRegammaAfterCalibration = 1095,
  kCorrection = 1110,      // the correction matrix every reading goes through
  kRecordsServer = 57680,  // the line's records server, kept in Station.ini
};

inline constexpr std::array kBaudRates = {"9600", "19200", "38400"};
inline constexpr std::array kDataBitChoices = {"7", "8"};
inline constexpr std::array kParities = {"None", "Odd", "Even"};
inline constexpr std::array kStopBitChoices = {"1", "1.5", "2"};
inline constexpr std::array kPatterns = {"100% Color Bars", "75% Color Bars", "Luma Ramp",
                                         "RGB Ramp", "Full Color"};
inline constexpr int kFullColorPattern = 4;
inline constexpr std::array kColorSpaceSteps = {"8", "4", "3", "2"};
inline constexpr std::array kSpyderPanelTypes = {
    "Standard",
    "Normal-Gamut LCD/ CCFL",
    "Wide-Gamut LCD/ CCFL",
    "Normal-Gamut LCD/ White LED",
    "Wide-Gamut LCD/ RGB LED",
    "Wide-Gamut LCD/ CCFL2",
};

// The "Correction" list's first entry: the meter's readings as they come.
inline constexpr const char* kNoCorrection = "none";
// The correction matrices the list offers: the files of the working folder with this extension.
inline constexpr const char* kCorrectionExtension = ".ccmx";

// The K-10 holds matrices 0 to 93; the list shows more entries than that.
inline constexpr int kK10FirstInvalidMatrix = 94;
inline constexpr const char* kK10MatrixRangeMessage = "Please select matrix num 0 to 93.";

// Commands the page posts to the main window: (group, value).
inline constexpr int kPatternGroup = 3;
inline constexpr int kExitPatternCommand = 5;
inline constexpr int kGammaColorEnableCommand = 6;
inline constexpr int kGammaColorDisableCommand = 7;
inline constexpr int kK10MatrixCommand = 8;
inline constexpr int kColorSpaceStepCommand = 9;
inline constexpr int kCorrectionCommand = 10;
inline constexpr int kCopyGroup = 7;
inline constexpr int kReadEepromCommand = 1;
inline constexpr int kWriteEepromCommand = 2;
inline constexpr int kJetiGroup = 9;
inline constexpr int kSearchCommand = 1;
inline constexpr int kAgingGroup = 10;
inline constexpr int kAgingStartCommand = 1;
inline constexpr int kAgingSaveCommand = 2;

}  // namespace tintra::setup
