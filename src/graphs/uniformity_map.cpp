// Drawing the uniformity map.
#include "graphs/uniformity_map.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "graphs/graph_fonts.h"

namespace tintra {
namespace {

// Column and row (0…2, left to right and top to bottom) of a probe position.
struct GridPlace {
  int column;
  int row;
};

constexpr int kTitleHeight = 26;
constexpr int kMargin = 6;
constexpr std::array<GridPlace, 9> kGridPlaces{
    {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}};
const QColor kReferenceFill(235, 235, 235);
const QColor kUnmeasuredFill(250, 250, 250);
const QColor kGridLine(90, 90, 90);

QString number(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

QString cellText(int position, const UniformityMapCell& cell) {
  if (!cell.measured) return QStringLiteral("not measured");
  QString text = QStringLiteral("Lv %1 cd/m²\n").arg(number(cell.luminance, 1));
  if (position == 0) return text + QStringLiteral("reference");
  const QString sign = cell.luminanceDeviation > 0 ? QStringLiteral("+") : QString();
  text += QStringLiteral("%1%2 %\n").arg(sign, number(cell.luminanceDeviation, 1));
  text += QStringLiteral("ΔE00 %1\n").arg(number(cell.deltaE2000, 2));
  text += QStringLiteral("Δu′v′ %1").arg(number(cell.deltaUv, 4));
  if (!cell.pass) text += QStringLiteral("\nFAIL");
  return text;
}

GridPlace gridPlaceOf(int position) {
  return kGridPlaces[static_cast<std::size_t>(std::clamp(position, 0, 8))];
}

// How far a cell is from failing: the larger of |deviation| and ΔE00 over its tolerance, so 1 is
// at the limit.
double cellSeverity(const UniformityMapCell& cell, const UniformityMap& map) {
  const double luminance = map.maxLuminanceDeviation > 0
                               ? std::abs(cell.luminanceDeviation) / map.maxLuminanceDeviation
                               : 0.0;
  const double colour = map.maxDeltaE2000 > 0 ? cell.deltaE2000 / map.maxDeltaE2000 : 0.0;
  return std::max(luminance, colour);
}

// Within the tolerances the hue runs from green (120°) through yellow to orange (30°) at the
// limit; past it the cell is red, darker the further past.
QColor severityColor(double severity) {
  const double s = std::isfinite(severity) ? std::max(severity, 0.0) : 2.0;
  if (s > 1.0) return QColor::fromHsvF(0.0, 0.75, std::max(0.55, 0.95 - 0.2 * (s - 1.0)));
  return QColor::fromHsvF((120.0 - 90.0 * s) / 360.0, 0.55, 0.95);
}

}  // namespace

void PaintUniformityMap(const UniformityMap& map, QPainter& painter, const QRect& clientRect) {
  painter.save();
  painter.fillRect(clientRect, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont title = GraphCaptionFont();
  painter.setFont(title);
  painter.setPen(Qt::black);
  const QRect titleRect(clientRect.left() + kMargin, clientRect.top(),
                        clientRect.width() - 2 * kMargin, kTitleHeight);
  painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Uniformity at %1 %: ΔE00 ≤ %2, Lv within %3 % of the centre")
                       .arg(map.levelPercent)
                       .arg(number(map.maxDeltaE2000, 1))
                       .arg(number(map.maxLuminanceDeviation, 0)));

  const int gridLeft = clientRect.left() + kMargin;
  const int gridTop = clientRect.top() + kTitleHeight;
  const int cellWidth = (clientRect.width() - 2 * kMargin) / 3;
  const int cellHeight = (clientRect.height() - kTitleHeight - kMargin) / 3;
  painter.setFont(GraphTickFont());
  for (int position = 0; position < static_cast<int>(map.cells.size()); ++position) {
    const UniformityMapCell& cell = map.cells[static_cast<std::size_t>(position)];
    const GridPlace place = gridPlaceOf(position);
    const QRect rect(gridLeft + place.column * cellWidth, gridTop + place.row * cellHeight,
                     cellWidth, cellHeight);
    const QColor fill = !cell.measured  ? kUnmeasuredFill
                        : position == 0 ? kReferenceFill
                                        : severityColor(cellSeverity(cell, map));
    painter.fillRect(rect, fill);
    painter.setPen(QPen(kGridLine, 1));
    painter.drawRect(rect);
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, cellText(position, cell));
  }
  painter.restore();
}

QImage RenderUniformityMap(const UniformityMap& map, int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintUniformityMap(map, painter, image.rect());
  return image;
}

}  // namespace tintra
