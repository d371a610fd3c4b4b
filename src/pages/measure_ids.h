// Control ids, list contents and messages of the Measure page.
#pragma once

#include <array>

namespace tintra::measure {

enum Id : int {
  kGamma = 1015,
  kColor = 1017,
  kColorTemperature = 1016,
  kColorSpace = 1082,
  kMeasure = 1019,
  kSaveReport = 1023,
  kPosition = 1034,
  kClear = 1024,
  kMeasuredGamma = 1092,
  kGammaOffset = 1093,
  kResults = 1022,
  kColorSpaceChoice = 1081,
  kGraphMode = 1020,
  kGraph = 1021,
  kGamut = 1027,
  kProgress = 1044,
  kProgressText = 1046,
  kVerifyButton = 1098,  // starts or stops a verification
  kVerifyHdr = 1120,     // what "Verify" checks: SDR, or an HDR table in PQ or HLG
};

// "Native", "BT.709", … "BT.2020": bit n of the selection is colour space n.
inline constexpr std::array<int, 7> kColorSpaceBoxes = {1075, 1076, 1077, 1078, 1079, 1080, 1083};
inline constexpr std::array kColorSpaceNames = {"Native", "BT.709",   "SMPTE-C", "EBU",
                                                "NTSC",   "D-Cinema", "BT.2020"};
inline constexpr std::array kGraphModes = {"Y intensity vs video level", "Y/Ymax vs Video Level",
                                           "CIE chart(xy Plot)", "CIE chart(u'v' Plot)",
                                           "Uniformity map"};
inline constexpr std::array kColorRows = {"Black", "White",  "Red",     "Green",
                                          "Blue",  "Yellow", "Magenta", "Cyan"};
inline constexpr std::array kTemperatureRows = {"3200k", "5400k", "6500k", "9300k", "D-Cinema"};

inline constexpr unsigned kGammaTarget = 1;
inline constexpr unsigned kColorTarget = 2;
inline constexpr unsigned kColorTemperatureTarget = 4;
inline constexpr unsigned kColorSpaceSetWhenTicked = 0x63;  // Native, BT.709, D-Cinema, BT.2020
inline constexpr int kSlotCount = 25;
inline constexpr int kUsedSlots = 14;  // 0 gamma, 1…8 colours, 9…13 temperatures

// Commands the page posts to the main window: (1, value).
inline constexpr int kMeasureGroup = 1;
inline constexpr int kStartOrStopCommand = 1;
inline constexpr int kPositionCommand = 2;
inline constexpr int kReportCommand = 3;
inline constexpr int kVerifyCommand = 4;

// What a verification started from the page asks and logs.
inline constexpr const char* kVerifyThroughLutQuestion =
    "Verify through a 3D LUT file (.cube)?\nNo verifies the colour space on the monitor.";
inline constexpr const char* kVerifyCaption = "Verify";
inline constexpr const char* kCubeFileFilter = "3D LUT (*.cube)|*.cube||";
// The HDR choice's entries; an HDR table's mastering gamut and content peak are the Calibration
// page's.
inline constexpr std::array kVerifyHdrChoices = {"SDR", "HDR PQ", "HDR HLG"};
inline constexpr const char* kVerifyNoStandard =
    "Verify: choose a colour space other than Native first.";

}  // namespace tintra::measure
