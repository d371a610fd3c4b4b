// Draws the graph model with QPainter: the gamma views and the chromaticity charts. Works without
// a display (the offscreen platform), so the command line and the tests draw the same pictures.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include "graphs/cgraph.h"

namespace tintra {

// Whether chart points carry their names ("Black", "3200K", …).
enum class PointLabels { Shown, Hidden };

// What the graph shows in its current mode, drawn into `clientRect` of `painter` as the model
// stands after its last Paint(). The charts are drawn at their own size and stretched to the
// rectangle.
void PaintGraph(const CGraph& graph, QPainter& painter, const QRect& clientRect,
                PointLabels labels = PointLabels::Shown);

// The graph drawn at the model's client size onto a white image.
QImage RenderGraph(const CGraph& graph, PointLabels labels = PointLabels::Shown);

// The chart of the current mode (xy or u'v') at its own size, before it is stretched; a null image
// in the gamma views.
QImage RenderChart(const CGraph& graph, PointLabels labels = PointLabels::Shown);

// The pieces PaintGraph puts together, one per view.
void PaintGammaView(const CGraph& graph, QPainter& painter, const QRect& clientRect);

}  // namespace tintra
