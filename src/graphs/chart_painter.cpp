// The chromaticity charts: the Planckian locus, the target triangle and the measured points with
// their labels, over the chart's background.
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <vector>

#include "color/chromaticity.h"
#include "graphs/cardinal_spline.h"
#include "graphs/chart_background.h"
#include "graphs/chart_geometry.h"
#include "graphs/graph_fonts.h"
#include "graphs/graph_renderer.h"

namespace tintra {
namespace {

const QColor kLocusDot(0, 0, 0);
const QColor kLocusShadow(0, 0, 0, 80);
const QColor kLocusLine(255, 255, 255, 200);
const QColor kTriangle(100, 100, 100, 150);
const QColor kPoint(0, 0, 0, 200);
const QColor kLabel(0, 0, 0, 230);
const QColor kTarget(0, 0, 0, 200);
const QColor kTargetLine(60, 60, 60, 160);
constexpr double kTargetSize = 7.0;
constexpr double kLocusTension = 1.0;
constexpr double kLocusDotPen = 3.0;
constexpr double kPointPen = 5.0;

struct Chart {
  const ChartGeometry& geometry;
  bool uv;
  int trianglePenWidth;

  PlanePoint map(Chromaticity xy) const {
    if (!uv) return geometry.toPixel(xy.x, xy.y);
    const UcsCoordinates ucs = ChromaticityToUcs(xy);
    return geometry.toPixel(ucs.u, ucs.vPrime);
  }
};

// Whole pixels, as the points of the locus and the measurements are placed.
PlanePoint truncated(PlanePoint p) {
  return {static_cast<double>(static_cast<int>(p.x)), static_cast<double>(static_cast<int>(p.y))};
}

// A circle of `size` pixels with its corner at `corner`, outlined with a pen `pen` pixels wide, is
// a solid dot that far across; drawn as such, so that it stays solid without anti-aliasing.
QRectF strokedDot(PlanePoint corner, double size, double pen) {
  const double radius = size / 2.0 + pen / 2.0;
  return {corner.x + size / 2.0 - radius, corner.y + size / 2.0 - radius, 2 * radius, 2 * radius};
}

QPainterPath splinePath(const std::vector<PlanePoint>& points, double tension) {
  QPainterPath path(QPointF(points.front().x, points.front().y));
  for (const BezierSegment& s : CardinalSplineSegments(points, tension))
    path.cubicTo(s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x, s.end.y);
  return path;
}

void drawPlanckianLocus(QPainter& painter, const Chart& chart) {
  std::vector<PlanePoint> points;
  painter.setPen(Qt::NoPen);
  painter.setBrush(kLocusDot);
  for (std::int32_t kelvin : ChartLocusTemperatures()) {
    const PlanePoint p = truncated(chart.map(ChartLocusChromaticity(kelvin)));
    painter.drawEllipse(strokedDot(p, 1.0, kLocusDotPen));
    points.push_back(p);
  }
  painter.setBrush(Qt::NoBrush);
  const QPainterPath path = splinePath(points, kLocusTension);
  painter.strokePath(path, QPen(kLocusShadow, 5));
  painter.strokePath(path, QPen(kLocusLine, 5));
}

void drawGamut(QPainter& painter, const Chart& chart, int set) {
  QPolygonF triangle;
  for (const Chromaticity& primary : GamutTriangle(set)) {
    const PlanePoint p = chart.map(primary);
    triangle << QPointF(p.x, p.y);
  }
  painter.setPen(QPen(kTriangle, chart.trianglePenWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(triangle);
}

// A verification's targets: each an open square, joined by a thin line to its measured point.
void drawTargets(QPainter& painter, const Chart& chart, const CGraph& graph) {
  const int set = graph.selectedSet();
  if (!(graph.chartPointInfo(set) & kVerificationPoints)) return;
  const auto targetXs = graph.chartTargetXs(set);
  const auto targetYs = graph.chartTargetYs(set);
  const int first = chart.uv ? kUvSlots : kXySlots;
  const int count = std::min(graph.chartPointCount(set), static_cast<int>(targetXs.size()));
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const PlanePoint target = chart.map({targetXs[at], targetYs[at]});
    const PlanePoint measured =
        chart.geometry.toPixel(graph.firstStore(set, first + i), graph.secondStore(set, first + i));
    painter.setPen(QPen(kTargetLine, 1));
    painter.drawLine(QPointF(target.x, target.y), QPointF(measured.x, measured.y));
    painter.setPen(QPen(kTarget, 1.5));
    painter.drawRect(
        QRectF(target.x - kTargetSize / 2, target.y - kTargetSize / 2, kTargetSize, kTargetSize));
  }
}

void drawPoints(QPainter& painter, const Chart& chart, const CGraph& graph, PointLabels labels) {
  const int set = graph.selectedSet();
  const std::uint32_t info = graph.chartPointInfo(set);
  const int first = chart.uv ? kUvSlots : kXySlots;
  painter.setFont(ChartLabelFont());
  for (int i = 0; i < graph.chartPointCount(set); ++i) {
    const double a = graph.firstStore(set, first + i);
    const double b = graph.secondStore(set, first + i);
    const PlanePoint p = truncated(chart.geometry.toPixel(a, b));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPoint);
    painter.drawEllipse(strokedDot({p.x - 1, p.y - 1}, 2.0, kPointPen));
    const std::string_view label = ChartPointLabel(i, info);
    if (labels == PointLabels::Hidden || label.empty()) continue;
    const QPointF anchor(p.x + 5, p.y + 3 + ChartLabelDrop(label));
    const QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    painter.setPen(kLabel);
    painter.drawText(QRectF(anchor + QPointF(3, 3), QSizeF(200, 40)), Qt::AlignLeft | Qt::AlignTop,
                     text);
  }
}

}  // namespace

QImage RenderChart(const CGraph& graph, PointLabels labels) {
  const bool uv = graph.mode() == GraphMode::CieUv;
  if (!uv && graph.mode() != GraphMode::CieXy) return {};
  const Chart chart = uv ? Chart{kUvChart, true, 3} : Chart{kXyChart, false, 2};
  QImage image = (uv ? UvChartBackground() : XyChartBackground())
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The overlays are drawn without anti-aliasing; only the stretch onto the window smooths.
  QPainter painter(&image);
  drawPlanckianLocus(painter, chart);
  if (graph.showGamut()) drawGamut(painter, chart, graph.selectedSet());
  drawTargets(painter, chart, graph);
  drawPoints(painter, chart, graph, labels);
  return image;
}

}  // namespace tintra
