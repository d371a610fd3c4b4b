// Control ids, list contents and messages of the Calibration page.
#pragma once

#include <array>

namespace tintra::calib {

enum Id : int {
  kLuminance120 = 1095,
  kLuminance400 = 1097,
  kGamma = 1063,
  kGamma22 = 1058,
  kGamma235 = 1059,
  kGammaStep = 1020,
  kMeasuredGamma = 1061,
  kMeasuredTemperature = 1060,
  kSourceDigital = 1067,
  kSourceRgb = 1068,
  kSourceYpbpr = 1069,
  kBacklight = 1037,
  kBacklightSpin = 1038,
  kColorSpace = 1066,
  kColorSpaceList = 1043,
  kColorSpaceClear = 1044,
  kQuickLut = 1100,
  kColorSpaceChoice = 1025,
  kLevelChoice = 1026,
  kLevel = 1070,
  kColorTemperature = 1072,
  kWhiteList = 1028,
  kRed = 1030,
  kGreen = 1031,
  kBlue = 1035,
  kRedSpin = 1033,
  kGreenSpin = 1034,
  kBlueSpin = 1036,
  kManualSave = 1027,
  kManualLoad = 1032,
  kManualClear = 1040,
  kSaveTarget = 1041,
  kLoadTarget = 1042,
  kLoadData = 1045,
  kSaveData = 1046,
  kCopyData = 1047,
  kCalibrate = 1023,
  kProgress = 1024,
  kProgressText = 1048,
  kHdrTable = 1110,
  kHdrMastering = 1111,
  kHdrPeak = 1112,
};

// The six boxes of each colour-space group, bit k selecting colour space k + 1.
inline constexpr std::array<int, 6> kColorSpaceBoxes = {1082, 1085, 1018, 1087, 1088, 1083};
inline constexpr std::array<int, 6> kColorTemperatureBoxes = {1084, 1086, 1019, 1089, 1090, 1091};
inline constexpr std::array kStandardBoxCaptions = {"BT-709", "SMPTE-C",  "EBU",
                                                    "NTSC",   "D-Cinema", "BT-2020"};
inline constexpr std::array kStandardChoiceNames = {"BT.709", "SMPTE-C",  "EBU",
                                                    "NTSC",   "D-Cinema", "BT.2020"};
inline constexpr const char* kNativeChoice = "Native";
inline constexpr const char* kQuickLutCaption = "Quick";
// The quick LUT's table: the standards' (SDR), or one HDR table in the BT.2020 container.
inline constexpr std::array kHdrTableChoices = {"SDR", "HDR PQ", "HDR HLG"};
inline constexpr std::array kHdrMasteringChoices = {"P3-D65", "BT.2020"};
// The content peak of an HDR table, cd/m²; 1000 by default.
inline constexpr std::array kHdrPeakChoices = {"400",  "600",  "1000", "1500",
                                               "2000", "4000", "10000"};
inline constexpr int kDefaultHdrPeak = 2;
// BT-709, D-Cinema and BT-2020.
inline constexpr unsigned kDefaultStandardMask = 0x31;
inline constexpr std::array kGammaSteps = {"16", "32", "64", "128", "256", "512", "1024"};
inline constexpr const char* kReadyText = "Ready..";

// White-point list columns written by the page: a row's result (T(K), luminance, Δuv) and gains.
inline constexpr int kWhiteTemperatureColumn = 4;
inline constexpr int kWhiteLuminanceColumn = 5;
inline constexpr int kWhiteDeltaUvColumn = 6;
inline constexpr int kWhiteRedColumn = 7;
inline constexpr int kWhiteRowCount = 8;  // rows "Clear" blanks (the list shows seven)
inline constexpr int kWhiteFirstResultColumn = 4;
inline constexpr int kWhiteLastResultColumn = 9;

// Commands the page posts to the main window: (group, value).
inline constexpr int kCalibrationGroup = 2;
inline constexpr int kCalibrateCommand = 2;
inline constexpr int kReadGainsCommand = 3;
inline constexpr int kManualGainsCommand = 4;
inline constexpr int kBacklightCommand = 5;
inline constexpr int kInputSourceCommand = 6;
inline constexpr int kColorSpaceClearCommand = 7;
inline constexpr int kLuminanceCommand = 12;
inline constexpr int kSaveGainsGroup = 4;
inline constexpr int kWhiteRowGroup = 5;
inline constexpr int kWhiteRowTicked = 0x80;
inline constexpr int kCopyDataCommand = 10;
inline constexpr int kDataLoadedCommand = 11;
// `tickedRows` has a bit for each of this many rows.
inline constexpr int kMaxTickedRows = 32;

}  // namespace tintra::calib
