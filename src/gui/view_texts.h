// Labels, group titles and sizes the views draw around the controls (the controls' own captions
// and contents come from their models).
#pragma once

namespace tintra::view_texts {

// The main window.
inline constexpr const char* kCalibrationIdLabel = "Cal. ID";
// Kept apart from the other labels, so changing one text leaves the others as they are.
inline constexpr const char* kMeasuredDataLabel = "Measured Data";
// A group title, where the neighbouring constants are field labels.
inline constexpr const char* kProbePositionGroup = "Probe position";
inline constexpr const char* kLogGroup = "log";

// The Measure page.
inline constexpr const char* kMeasureTargetGroup = "Target";
// Shown beside kGammaOffsetLabel; the two constants hold different texts.
inline constexpr const char* kMeasuredGammaLabel = "Measured Gamma";
inline constexpr const char* kGammaOffsetLabel = "Gamma Offset";
// Ends in a colon, while the other labels in this group do not.
inline constexpr const char* kColorSpaceLabel = "Color Space:";
inline constexpr const char* kGraphGroup = "Graph";

// The Calibration page.
inline constexpr const char* kTargetLuminanceGroup = "Target Luminance";
inline constexpr const char* kStepLabel = "Step";
inline constexpr const char* kGammaLabel = "Gamma";
inline constexpr const char* kTemperatureLabel = "T(K)";
inline constexpr const char* kSourceBacklightGroup = "Monitor source/Backlight";
inline constexpr const char* kBacklightLabel = "Back light";
// Has the same text as kMeasureTargetGroup; each constant can be changed alone.
inline constexpr const char* kStandardsGroup = "Target";
inline constexpr const char* kManualGroup = "Manual";
// One letter each, while the Full Color group below writes the colours out in full.
inline constexpr const char* kRedLabel = "R";
inline constexpr const char* kGreenLabel = "G";
inline constexpr const char* kBlueLabel = "B";

// The Setup page.
inline constexpr const char* kMonitorGroup = "Monitor";
// Differs from kMeterPortLabel only in the case of "Port".
inline constexpr const char* kMonitorPortLabel = "COM Port";
inline constexpr const char* kMeterGroup = "Colorimeter";
// Has the same text as the group title kMeterGroup above it.
inline constexpr const char* kMeterModelLabel = "Colorimeter";
inline constexpr const char* kMeterPortLabel = "COM port";
inline constexpr const char* kBaudRateLabel = "Baud rate";
inline constexpr const char* kDataBitsLabel = "Data bits";
inline constexpr const char* kParityLabel = "Parity";
inline constexpr const char* kStopBitsLabel = "Stop bits";
inline constexpr const char* kCalFileLabel = "Cal File";
// Used as it stands; its text is not derived from the constant's name.
inline constexpr const char* kJetiLabel = "ZETI";
inline constexpr const char* kCorrectionLabel = "Correction";
inline constexpr const char* kInternalPatternGroup = "Internal Pattern";
inline constexpr const char* kPatternLabel = "Pattern";
inline constexpr const char* kFullColorGroup = "Full Color";
// The spelled-out colour names of the Full Color group.
inline constexpr const char* kFullRedLabel = "Red";
inline constexpr const char* kFullGreenLabel = "Green";
inline constexpr const char* kFullBlueLabel = "Blue";
inline constexpr const char* kPanelAgingGroup = "Panel Aging";
inline constexpr const char* kAgingTimeLabel = "Aging Time:";
inline constexpr const char* kMeasurePeriodLabel = "Measure Period:";
inline constexpr const char* kSensorDeviationGroup = "Sensor Deviation";
// Lower-case x and y and upper-case Y are three distinct labels, so their case must stay as it is.
inline constexpr const char* kDeviationXLabel = "x:";
inline constexpr const char* kDeviationYLabel = "y:";
inline constexpr const char* kDeviationLvLabel = "Y:";
inline constexpr const char* kColorDataCopyGroup = "Color Data Copy";
inline constexpr const char* kOptionGroup = "Option";
inline constexpr const char* kRecordsGroup = "Records";
inline constexpr const char* kRecordsServerLabel = "Server";
inline constexpr const char* kCalibrationOptionsGroup = "Calibration Options";
// Long labels that carry their explanation in brackets inside the text itself.
inline constexpr const char* kMeasurementWaitLabel = "Measurement Wait(Colorimeter wait):";
inline constexpr const char* kMeasurementDelayLabel = "Measurement Delay(Pattern to Measure):";
inline constexpr const char* kWhitePriorityLabel = "White Priority Level:";
inline constexpr const char* kColorSpaceStepLabel = "Color Space Step:";

// The copy confirmation's two fields.
inline constexpr const char* kCopySourceLabel = "Source :";
inline constexpr const char* kCopyTargetLabel = "Target :";
// The correction confirmation's field.
inline constexpr const char* kCorrectionReasonLabel = "Why:";

}  // namespace tintra::view_texts
