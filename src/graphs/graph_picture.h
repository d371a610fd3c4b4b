// The graph's picture as PNG bytes at a given size, for the spreadsheet report.
#pragma once

#include <string>

#include <QImage>

#include "graphs/cgraph.h"

namespace tintra {

// The graph as it stands, drawn at width × height pixels and encoded as PNG (without a
// resolution of its own, so a sheet shows it at its pixel size); then handed to
// graph.onImageSaved. Empty when it cannot be encoded.
std::string GraphPicturePng(const CGraph& graph, int width, int height);

// Any picture as PNG bytes without a resolution of its own; empty when it cannot be encoded.
std::string PicturePng(const QImage& image);

}  // namespace tintra
