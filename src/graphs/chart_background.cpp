// The backgrounds of the two chromaticity charts, drawn from the monochromatic locus.
#include "graphs/chart_background.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "color/chromaticity.h"
#include "color/monochromatic_locus.h"
#include "graphs/chart_geometry.h"
#include "graphs/graph_fonts.h"

namespace tintra {
namespace {

const QColor kBackground(140, 140, 140);
const QColor kGridLine(255, 255, 255, 70);
const QColor kAxis(0, 0, 0);
const QColor kLocusOutline(40, 40, 40);
const QColor kText(0, 0, 0);
constexpr double kGridStep = 0.1;
// The locus outline runs over the wavelengths the observer sees; beyond 780 nm the chromaticity
// no longer moves.
constexpr int kLocusFirstNm = 380;
constexpr int kLocusLastNm = 780;
constexpr double kMarkLength = 4.0;
constexpr double kMarkLabelDistance = 13.0;
constexpr Chromaticity kEqualEnergyWhite{1.0 / 3.0, 1.0 / 3.0};

constexpr int kXyMarks[] = {380, 460, 470, 480, 490, 500, 510, 520, 530,
                            540, 550, 560, 570, 580, 590, 600, 620, 700};
constexpr int kUvMarks[] = {420, 460, 480, 490, 500, 510, 520, 540, 560, 580, 600, 620, 680};

// One chart: its mapping, its coordinates and the wavelengths it marks.
struct ChartStyle {
  const ChartGeometry& geometry;
  bool uv;  // (u', v') rather than (x, y)
  std::span<const int> marks;
  const char* captionA;
  const char* captionB;

  PlanePoint chartCoordinates(Chromaticity c) const {
    if (!uv) return {c.x, c.y};
    const UcsCoordinates ucs = ChromaticityToUcs(c);
    return {ucs.u, ucs.vPrime};
  }
  // x, y of chart coordinates (a, b): for u'v', x = 9u' / (6u' − 16v' + 12), y = 4v' / (…).
  Chromaticity chromaticity(double a, double b) const {
    if (!uv) return {a, b};
    const double d = 6.0 * a - 16.0 * b + 12.0;
    return {9.0 * a / d, 4.0 * b / d};
  }
  QPointF pixel(Chromaticity c) const {
    const PlanePoint chart = chartCoordinates(c);
    const PlanePoint p = geometry.toPixel(chart.x, chart.y);
    return {p.x, p.y};
  }
};

// sRGB (IEC 61966-2-1) transfer of a linear value 0…1.
double encodeSrgb(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// The colour a chromaticity is shown in: its linear sRGB (XYZ with Y = 1 through the sRGB
// matrix), lifted by white where it lies outside the sRGB gamut, scaled to the brightest
// channel and encoded.
QRgb visibleColor(Chromaticity c) {
  if (c.y <= 0.0) return qRgb(0, 0, 0);
  const double X = c.x / c.y;
  const double Z = (1.0 - c.x - c.y) / c.y;
  double r = 3.2406 * X - 1.5372 - 0.4986 * Z;
  double g = -0.9689 * X + 1.8758 + 0.0415 * Z;
  double b = 0.0557 * X - 0.2040 + 1.0570 * Z;
  const double lowest = std::min({r, g, b});
  if (lowest < 0.0) r -= lowest, g -= lowest, b -= lowest;
  const double highest = std::max({r, g, b});
  if (highest <= 0.0) return qRgb(0, 0, 0);
  auto channel = [highest](double v) {
    return static_cast<int>(std::lround(255.0 * encodeSrgb(v / highest)));
  };
  return qRgb(channel(r), channel(g), channel(b));
}

QPainterPath locusPath(const ChartStyle& style) {
  QPainterPath path;
  path.moveTo(style.pixel(MonochromaticLocusAt(kLocusFirstNm)));
  for (int nm = kLocusFirstNm + 1; nm <= kLocusLastNm; ++nm)
    path.lineTo(style.pixel(MonochromaticLocusAt(nm)));
  path.closeSubpath();  // the line of purples
  return path;
}

void fillVisibleColors(QPainter& painter, const ChartStyle& style, const QPainterPath& locus) {
  const ChartGeometry& g = style.geometry;
  QImage field(g.width, g.height, QImage::Format_RGB32);
  for (int row = 0; row < g.height; ++row) {
    auto* line = reinterpret_cast<QRgb*>(field.scanLine(row));
    const double b = (g.originY - (row + 0.5)) / g.scaleY;
    for (int column = 0; column < g.width; ++column) {
      const double a = (column + 0.5 - g.originX) / g.scaleX;
      line[column] = visibleColor(style.chromaticity(a, b));
    }
  }
  painter.save();
  painter.setClipPath(locus);
  painter.drawImage(0, 0, field);
  painter.restore();
}

int gridLines(double axisMax) {
  return static_cast<int>(std::lround(axisMax / kGridStep));
}

void drawGridAndAxes(QPainter& painter, const ChartStyle& style, ChartTexts& texts) {
  const ChartGeometry& g = style.geometry;
  const int columns = gridLines(g.axisMaxA);
  const int rows = gridLines(g.axisMaxB);
  const int left = static_cast<int>(std::lround(g.originX));
  const int bottom = static_cast<int>(std::lround(g.originY));
  const int right = static_cast<int>(std::lround(g.toPixel(g.axisMaxA, 0).x));
  const int top = static_cast<int>(std::lround(g.toPixel(0, g.axisMaxB).y));
  for (int k = 1; k <= columns; ++k) {
    const int x = static_cast<int>(std::lround(g.toPixel(k * kGridStep, 0).x));
    painter.fillRect(QRect(x, top, 1, bottom - top), kGridLine);
  }
  for (int k = 1; k <= rows; ++k) {
    const int y = static_cast<int>(std::lround(g.toPixel(0, k * kGridStep).y));
    painter.fillRect(QRect(left + 1, y, right - left, 1), kGridLine);
  }
  painter.fillRect(QRect(left, top, 1, bottom - top + 1), kAxis);
  painter.fillRect(QRect(left, bottom, right - left + 1, 1), kAxis);

  painter.setPen(kText);
  painter.setFont(ChartBackgroundFont());
  const int labelHeight = painter.fontMetrics().height();
  // Each text's box as drawn, so that the wavelength numbers keep clear of them.
  const auto text = [&painter, &texts](const QRect& area, int flags, const QString& words) {
    QRect box;
    painter.drawText(area, flags, words, &box);
    texts.axes.push_back(box);
  };
  for (int k = 0; k <= columns; ++k) {
    const int x = static_cast<int>(std::lround(g.toPixel(k * kGridStep, 0).x));
    text(QRect(x - 15, bottom + 3, 30, labelHeight), Qt::AlignHCenter | Qt::AlignTop,
         QString::number(k * kGridStep, 'f', 1));
  }
  for (int k = 0; k <= rows; ++k) {
    const int y = static_cast<int>(std::lround(g.toPixel(0, k * kGridStep).y));
    text(QRect(0, y - labelHeight / 2, left - 3, labelHeight), Qt::AlignRight | Qt::AlignVCenter,
         QString::number(k * kGridStep, 'f', 1));
  }
  QFont caption = ChartBackgroundFont();
  caption.setBold(true);
  caption.setPixelSize(caption.pixelSize() + 2);
  painter.setFont(caption);
  text(QRect(right - 40, bottom + 3 + labelHeight, 40, g.height - bottom),
       Qt::AlignRight | Qt::AlignTop, QString::fromUtf8(style.captionA));
  text(QRect(left + 4, top, 40, 2 * labelHeight), Qt::AlignLeft | Qt::AlignTop,
       QString::fromUtf8(style.captionB));
}

// Where a wavelength's number goes: beyond its tick, straight out from the locus, unless that
// box would cover or touch another text, lie in the row of the x numbers (where it would read as
// one of them), cover the locus or leave the image; then the nearest free place around the tick,
// turning away from the straight line a step at a time and then moving further out. None when
// there is no free place (the number then keeps its straight place).
std::optional<QRectF> freeMarkPlace(const QPointF& tick, const QPointF& outward, QSizeF size,
                                    const ChartStyle& style, const QPainterPath& locus,
                                    const ChartTexts& taken) {
  constexpr double kTurnStep = 0.26;  // radians, about 15°
  constexpr int kTurns = 6;           // up to 90° either way
  constexpr double kFurthest = 36.0;
  constexpr double kDistanceStep = 3.0;
  constexpr int kClearance = 2;
  const ChartGeometry& g = style.geometry;
  const QRectF image(0, 0, g.width, g.height);
  const QRectF numberRow(0, g.originY, g.width, size.height() + kClearance);
  const auto clear = [](const QRectF& box, const std::vector<QRect>& texts) {
    return std::none_of(texts.begin(), texts.end(), [&box](const QRect& text) {
      return box.intersects(
          QRectF(text.adjusted(-kClearance, -kClearance, kClearance, kClearance)));
    });
  };
  const auto free = [&](const QRectF& box) {
    return image.contains(box) && !box.intersects(numberRow) && !locus.intersects(box) &&
           clear(box, taken.axes) && clear(box, taken.wavelengths);
  };
  for (double distance = kMarkLabelDistance; distance <= kFurthest; distance += kDistanceStep) {
    for (int turn = 0; turn <= 2 * kTurns; ++turn) {
      const double angle = kTurnStep * ((turn + 1) / 2) * (turn % 2 == 0 ? 1 : -1);
      const QPointF direction(outward.x() * std::cos(angle) - outward.y() * std::sin(angle),
                              outward.x() * std::sin(angle) + outward.y() * std::cos(angle));
      const QPointF centre = tick + distance * direction;
      const QRectF box(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                       size.height());
      if (free(box)) return box;
    }
  }
  return std::nullopt;
}

// A short tick out of the locus at each marked wavelength, with its number beyond it.
void drawWavelengthMarks(QPainter& painter, const ChartStyle& style, const QPainterPath& locus,
                         ChartTexts& texts) {
  const QPointF white = style.pixel(kEqualEnergyWhite);
  painter.setFont(ChartBackgroundFont());
  const QFontMetrics metrics = painter.fontMetrics();
  for (int nm : style.marks) {
    const QPointF at = style.pixel(MonochromaticLocusAt(nm));
    const QPointF along =
        style.pixel(MonochromaticLocusAt(nm + 1)) - style.pixel(MonochromaticLocusAt(nm - 1));
    QPointF normal(along.y(), -along.x());
    const double length = std::hypot(normal.x(), normal.y());
    if (length <= 0.0) continue;
    normal /= length;
    if (QPointF::dotProduct(normal, at - white) < 0.0) normal = -normal;
    painter.setPen(QPen(kLocusOutline, 1));
    painter.drawLine(at, at + kMarkLength * normal);
    const QString number = QString::number(nm);
    const QSizeF size(metrics.horizontalAdvance(number), metrics.height());
    const QPointF centre = at + kMarkLabelDistance * normal;
    const QRectF box =
        freeMarkPlace(at, normal, size, style, locus, texts)
            .value_or(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2,
                             size.width(), size.height()));
    painter.setPen(kText);
    painter.drawText(box, Qt::AlignCenter, number);
    texts.wavelengths.push_back(box.toAlignedRect());
  }
}

ChartBackground drawBackground(const ChartStyle& style) {
  const ChartGeometry& g = style.geometry;
  ChartBackground background{QImage(g.width, g.height, QImage::Format_RGB888), {}};
  background.image.fill(kBackground);
  QPainter painter(&background.image);
  const QPainterPath locus = locusPath(style);
  fillVisibleColors(painter, style, locus);
  drawGridAndAxes(painter, style, background.texts);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kLocusOutline, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(locus);
  drawWavelengthMarks(painter, style, locus, background.texts);
  return background;
}

const ChartBackground& xyBackground() {
  static const ChartBackground background = drawBackground({kXyChart, false, kXyMarks, "x", "y"});
  return background;
}

const ChartBackground& uvBackground() {
  static const ChartBackground background = drawBackground({kUvChart, true, kUvMarks, "u'", "v'"});
  return background;
}

}  // namespace

const QImage& XyChartBackground() {
  return xyBackground().image;
}

const QImage& UvChartBackground() {
  return uvBackground().image;
}

const ChartTexts& XyChartTexts() {
  return xyBackground().texts;
}

const ChartTexts& UvChartTexts() {
  return uvBackground().texts;
}

}  // namespace tintra
