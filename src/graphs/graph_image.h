// The graph's picture as a PNG file, for the reports.
#pragma once

#include <filesystem>

#include "graphs/cgraph.h"
#include "graphs/graph_renderer.h"

namespace tintra {

// The file the reports take the graph's picture from, in the working folder.
inline constexpr const char* kGraphImageFile = "temp.png";

// How big the picture is drawn: the control's client size (a chart stretched to it, as on
// screen), or a chart at its own size, where both of its axes keep their scale.
enum class GraphImageSize { Client, ChartsAtOwnSize };

// Draws the graph as it stands and writes it as PNG to `file` (whole or not at all); then hands
// the picture to graph.onImageSaved. False when the file cannot be written, which leaves any
// earlier file as it was.
bool SaveGraphImage(const CGraph& graph,
                    const std::filesystem::path& file = std::filesystem::path(kGraphImageFile),
                    PointLabels labels = PointLabels::Shown,
                    GraphImageSize size = GraphImageSize::Client);

}  // namespace tintra
