// Draws the graph model in its current view.
#include "graphs/graph_renderer.h"

namespace tintra {

void PaintGraph(const CGraph& graph, QPainter& painter, const QRect& clientRect,
                PointLabels labels) {
  switch (graph.mode()) {
    case GraphMode::GammaLv:
    case GraphMode::GammaNormalized:
      PaintGammaView(graph, painter, clientRect);
      return;
    case GraphMode::CieXy:
    case GraphMode::CieUv:
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(clientRect, RenderChart(graph, labels));
      painter.restore();
      return;
    case GraphMode::UniformityMap:
      if (graph.uniformityMap()) {
        PaintUniformityMap(*graph.uniformityMap(), painter, clientRect);
      } else {
        painter.fillRect(clientRect, Qt::white);
      }
      return;
  }
}

QImage RenderGraph(const CGraph& graph, PointLabels labels) {
  QImage image(graph.clientWidth(), graph.clientHeight(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintGraph(graph, painter, image.rect(), labels);
  return image;
}

}  // namespace tintra
