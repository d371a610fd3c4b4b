// The graph's picture as PNG bytes at a given size.
#include "graphs/graph_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include "graphs/graph_renderer.h"

namespace tintra {
namespace {

constexpr std::size_t kPngSignatureSize = 8;
constexpr std::size_t kChunkFraming = 12;  // length, type and CRC around a chunk's data

// `png` without its "pHYs" chunk (the resolution). Each chunk carries its own CRC, so the others
// stay valid as they are.
std::string withoutResolution(const QByteArray& png) {
  std::string out(png.constData(), kPngSignatureSize);
  std::size_t at = kPngSignatureSize;
  while (at + kChunkFraming <= static_cast<std::size_t>(png.size())) {
    const auto byte = [&png](std::size_t i) { return static_cast<std::uint8_t>(png[i]); };
    const std::size_t length =
        (std::size_t{byte(at)} << 24) | (byte(at + 1) << 16) | (byte(at + 2) << 8) | byte(at + 3);
    const std::size_t size = length + kChunkFraming;
    if (at + size > static_cast<std::size_t>(png.size())) break;
    if (png.mid(static_cast<qsizetype>(at + 4), 4) != "pHYs")
      out.append(png.constData() + at, size);
    at += size;
  }
  return out;
}

}  // namespace

std::string GraphPicturePng(const CGraph& graph, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintGraph(graph, painter, image.rect());
  }
  std::string png = PicturePng(image);
  if (!png.empty() && graph.onImageSaved) graph.onImageSaved(image);
  return png;
}

std::string PicturePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  // A spreadsheet scales a picture by its resolution; without one it shows the pixels as they are.
  return withoutResolution(bytes);
}

}  // namespace tintra
