// The gamma views: luminance, absolute or normalised, against video level, with the fitted curve.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "graphs/cardinal_spline.h"
#include "graphs/graph_fonts.h"
#include "graphs/graph_renderer.h"

namespace tintra {
namespace {

const QColor kGrid(100, 100, 100);
const QColor kFitText(0, 150, 0);
const QColor kFitCurve(0, 150, 0, 230);
const QColor kPoint(0, 150, 0, 150);
constexpr int kColumns = 15;
constexpr int kRowsLv = 13;
constexpr int kRowsNormalized = 10;
constexpr double kLvTop = 130.0;
constexpr double kLevelStep = 17.0;  // the fitted curve assumes point n was measured at 17·n
constexpr int kLabelCharacters = 3;
constexpr int kFitLabelCharacters = 7;
constexpr int kFitPointsNeeded = 7;

// The plot area and its grid inside the client rectangle (L, T, R, B).
struct GammaLayout {
  int left;    // PL
  int top;     // PT
  int rows;    // D
  int column;  // cw
  int row;     // rh
  int gridRight;
  int gridBottom;
  int bottom;  // B

  GammaLayout(const QRect& client, bool normalized) {
    const int L = client.left();
    const int T = client.top();
    const int R = client.left() + client.width();
    const int B = client.top() + client.height();
    left = L + 30;
    top = T + 20;
    rows = normalized ? kRowsNormalized : kRowsLv;
    column = (R - 10 - left) / kColumns;
    row = (B - 30 - top) / rows;
    gridRight = left + kColumns * column;
    gridBottom = top + rows * row;
    bottom = B;
  }
};

QString firstCharacters(const char* text, int count) {
  return QString::fromUtf8(text).left(count);
}

void drawCaptions(QPainter& painter, const QRect& client, bool normalized) {
  const int L = client.left();
  const int R = client.left() + client.width();
  const int B = client.top() + client.height();
  const int M = L + (R - L) / 2;
  painter.setFont(GraphCaptionFont());
  painter.setPen(Qt::black);
  const auto flags = Qt::AlignLeft | Qt::AlignTop;
  painter.drawText(QRect(QPoint(L + 5, B - 20), QPoint(L + 75, B)), flags,
                   normalized ? QStringLiteral("Y/Ymax") : QStringLiteral("Lv"));
  painter.drawText(QRect(QPoint(M - 50, B - 20), QPoint(R, B)), flags,
                   QStringLiteral("Video Level"));
}

// Horizontal and vertical grid lines, then the numbers at their ends.
void drawGrid(QPainter& painter, const GammaLayout& g, bool normalized) {
  for (int k = 0; k <= g.rows; ++k)
    painter.fillRect(g.left, g.top + k * g.row, g.gridRight - g.left, 1, kGrid);
  for (int j = 0; j <= kColumns; ++j)
    painter.fillRect(g.left + j * g.column, g.top, 1, g.gridBottom + 1 - g.top, kGrid);

  painter.setFont(GraphTickFont());
  painter.setPen(Qt::black);
  const auto flags = Qt::AlignLeft | Qt::AlignTop;
  char text[32];
  for (int k = g.rows; k >= 0; --k) {
    if (normalized) {
      std::snprintf(text, sizeof text, "%1.1lf", static_cast<double>(k) / g.rows);
    } else {
      std::snprintf(text, sizeof text, "%3d", static_cast<int>(k * kLvTop / g.rows));
    }
    const int top = g.top - 7 + (g.rows - k) * g.row;
    painter.drawText(QRect(QPoint(g.left - 25, top), QPoint(g.left + 20, top + 27)), flags,
                     firstCharacters(text, kLabelCharacters));
  }
  for (int j = 0; j <= kColumns; j += 3) {
    std::snprintf(text, sizeof text, "%3d", j * 255 / kColumns);
    const int x = g.left + j * g.column;
    painter.drawText(QRect(QPoint(x - 8, g.gridBottom + 2), QPoint(x + 15, g.gridBottom + 20)),
                     flags, firstCharacters(text, kLabelCharacters));
  }
}

// The fitted law through the columns n = 0 … count−1, and its exponent under the grid.
void drawFit(QPainter& painter, const CGraph& graph, const GammaLayout& g, const GammaRange& r) {
  const int count = graph.gammaPointCount(graph.selectedSet());
  const auto& fit = graph.gammaFit();
  if (count < kFitPointsNeeded || !fit) return;
  char text[32];
  std::snprintf(text, sizeof text, "\xD0\xB3= %4.2lf", fit->gamma);
  painter.setPen(kFitText);
  painter.setFont(GraphTickFont());
  // 20 rows under the grid; where the client ends sooner, as far up as the whole line needs.
  const int top = std::min(g.gridBottom + 20, g.bottom - painter.fontMetrics().height());
  painter.drawText(QRect(QPoint(g.gridRight - 100, top), QPoint(g.gridRight, top + 20)),
                   Qt::AlignLeft | Qt::AlignTop, firstCharacters(text, kFitLabelCharacters));

  std::vector<PlanePoint> points{{static_cast<double>(g.left), static_cast<double>(g.gridBottom)}};
  for (int n = 1; n < count; ++n) {
    const double lv = fit->scale * std::pow(kLevelStep * n, fit->gamma);
    points.push_back({static_cast<double>(g.left + n * g.column),
                      g.gridBottom - g.rows * g.row * lv / (r.yMax - r.yMin)});
  }
  QPainterPath curve(QPointF(points.front().x, points.front().y));
  for (const BezierSegment& s : CardinalSplineSegments(points, kDefaultSplineTension)) {
    curve.cubicTo(s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x, s.end.y);
  }
  painter.setPen(QPen(kFitCurve, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(curve);
}

void drawPoints(QPainter& painter, const CGraph& graph, const GammaLayout& g, const GammaRange& r) {
  const int set = graph.selectedSet();
  painter.setPen(QPen(kPoint, 2));
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < graph.gammaPointCount(set); ++i) {
    const double level = graph.firstStore(set, kGammaSlots + i);
    const double lv = graph.secondStore(set, kGammaSlots + i);
    const double px = g.left + kColumns * g.column * (level - r.xMin) / (r.xMax - r.xMin);
    const double py = g.gridBottom - g.rows * g.row * (lv - r.yMin) / (r.yMax - r.yMin);
    painter.drawEllipse(QRectF(px - 2, py - 2, 4, 4));
  }
}

}  // namespace

void PaintGammaView(const CGraph& graph, QPainter& painter, const QRect& clientRect) {
  const bool normalized = graph.mode() == GraphMode::GammaNormalized;
  painter.save();
  painter.fillRect(clientRect, Qt::white);
  drawCaptions(painter, clientRect, normalized);
  const GammaLayout layout(clientRect, normalized);
  drawGrid(painter, layout, normalized);
  painter.setRenderHint(QPainter::Antialiasing);
  drawFit(painter, graph, layout, graph.gammaRange());
  drawPoints(painter, graph, layout, graph.gammaRange());
  painter.restore();
}

}  // namespace tintra
