// The fonts the graphs draw with: the faces they were laid out for, or a sans-serif of the same
// size where those are not installed.
#pragma once

#include <QFont>

namespace tintra {

// Axis captions: "Verdana", 15 pixels from the top of its tallest letter to the bottom of its
// lowest.
QFont GraphCaptionFont();
// Tick labels: "Verdana" 8.5 points.
QFont GraphTickFont();
// Chart point labels: "arial" 10 points.
QFont ChartLabelFont();
// The chart backgrounds' axis numbers and wavelength marks.
QFont ChartBackgroundFont();

}  // namespace tintra
