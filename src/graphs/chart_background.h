// The backgrounds of the two chromaticity charts: grey, a grid every 0.1, the axes and the
// monochromatic locus filled with the visible colours and marked with wavelengths.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

namespace tintra {

// The boxes of a background's texts as drawn.
struct ChartTexts {
  std::vector<QRect> axes;         // the axis numbers and captions
  std::vector<QRect> wavelengths;  // the wavelength numbers, in the order of their marks
};

struct ChartBackground {
  QImage image;
  ChartTexts texts;
};

// Drawn on first use and kept for the rest of the run (482 × 531 and 512 × 512 pixels).
const QImage& XyChartBackground();
const QImage& UvChartBackground();
const ChartTexts& XyChartTexts();
const ChartTexts& UvChartTexts();

}  // namespace tintra
