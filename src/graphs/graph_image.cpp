// The graph's picture as a PNG file, for the reports.
#include "graphs/graph_image.h"

#include <QSaveFile>
#include <QString>

namespace tintra {

// The picture is encoded straight from the drawing: the file must not depend on a clipboard,
// which a machine without a display does not have.
bool SaveGraphImage(const CGraph& graph, const std::filesystem::path& file, PointLabels labels,
                    GraphImageSize size) {
  // RenderChart gives nothing in the gamma views, which have no size of their own.
  QImage image = size == GraphImageSize::ChartsAtOwnSize ? RenderChart(graph, labels) : QImage();
  image = image.isNull() ? RenderGraph(graph, labels) : image.convertToFormat(QImage::Format_RGB32);
  QSaveFile out(QString::fromStdString(file.string()));
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&out, "PNG") || !out.commit()) return false;
  if (graph.onImageSaved) graph.onImageSaved(image);
  return true;
}

}  // namespace tintra
