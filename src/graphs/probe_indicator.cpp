// The main window's probe-position indicator.
#include "graphs/probe_indicator.h"

namespace tintra {
namespace {

constexpr int kInset = 12;   // from the frame's edge to a circle at the edge
constexpr int kRadius = 11;  // the circle spans 22 pixels
const QColor kCircle(100, 100, 50);

}  // namespace

void ProbeIndicator::DrawProbePosition(ProbePosition position) {
  position_ = position;
  notify(Change::Position);
}

bool ProbeCircleCentre(const QRect& clientRect, ProbePosition position, QPoint& centre) {
  const int L = clientRect.left();
  const int T = clientRect.top();
  const int R = clientRect.left() + clientRect.width();
  const int B = clientRect.top() + clientRect.height();
  const int MX = L + (R - L) / 2;
  const int MY = T + (B - T) / 2;
  switch (position) {
    case 1:
      centre = {MX, MY};
      return true;
    case 2:
      centre = {L + kInset, MY};
      return true;
    case 3:
      centre = {L + kInset, T + kInset};
      return true;
    case 4:
      centre = {MX, T + kInset};
      return true;
    case 5:
      centre = {R - kInset, T + kInset};
      return true;
    case 6:
      centre = {R - kInset, MY};
      return true;
    case 7:
      centre = {R - kInset, B - kInset};
      return true;
    case 8:
      centre = {MX, B - kInset};
      return true;
    case 9:
      centre = {L + kInset, B - kInset};
      return true;
    default:
      return false;
  }
}

void PaintProbePosition(QPainter& painter, const QRect& clientRect, ProbePosition position) {
  painter.fillRect(clientRect, Qt::white);
  QPoint centre;
  if (!ProbeCircleCentre(clientRect, position, centre)) return;
  painter.save();
  painter.setPen(QPen(kCircle, 2, Qt::DashLine));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRect(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius));
  painter.restore();
}

}  // namespace tintra
