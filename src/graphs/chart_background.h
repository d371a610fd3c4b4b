// The backgrounds of the two chromaticity charts: grey, a grid every 0.1, the axes and the
// monochromatic locus filled with the visible colours and marked with wavelengths.
#pragma once

#include <QImage>

namespace tintra {

// Drawn on first use and kept for the rest of the run (482 × 531 and 512 × 512 pixels).
const QImage& XyChartBackground();
const QImage& UvChartBackground();

}  // namespace tintra
