// Drawing the probe-position indicator.
#include "graphs/probe_painter.h"

namespace tintra {
namespace {

constexpr int kInset = 12;   // from the frame's edge to a circle at the edge
constexpr int kRadius = 11;  // the circle spans 22 pixels
const QColor kCircle(100, 100, 50);

}  // namespace

std::optional<QPoint> ProbeCircleCentre(const QRect& clientRect, ProbePosition position) {
  const int L = clientRect.left();
  const int T = clientRect.top();
  const int R = clientRect.left() + clientRect.width();
  const int B = clientRect.top() + clientRect.height();
  const int MX = L + (R - L) / 2;
  const int MY = T + (B - T) / 2;
  switch (position) {
    case 1:
      return QPoint(MX, MY);
    case 2:
      return QPoint(L + kInset, MY);
    case 3:
      return QPoint(L + kInset, T + kInset);
    case 4:
      return QPoint(MX, T + kInset);
    case 5:
      return QPoint(R - kInset, T + kInset);
    case 6:
      return QPoint(R - kInset, MY);
    case 7:
      return QPoint(R - kInset, B - kInset);
    case 8:
      return QPoint(MX, B - kInset);
    case 9:
      return QPoint(L + kInset, B - kInset);
    default:
      return std::nullopt;
  }
}

void PaintProbePosition(QPainter& painter, const QRect& clientRect, ProbePosition position) {
  painter.fillRect(clientRect, Qt::white);
  const std::optional<QPoint> centre = ProbeCircleCentre(clientRect, position);
  if (!centre) return;
  painter.save();
  painter.setPen(QPen(kCircle, 2, Qt::DashLine));
  painter.setBrush(Qt::white);
  painter.drawEllipse(
      QRect(centre->x() - kRadius, centre->y() - kRadius, 2 * kRadius, 2 * kRadius));
  painter.restore();
}

}  // namespace tintra
