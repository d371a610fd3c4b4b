// The verification's picture: ΔE2000 of every patch as a bar, against the pass rule's limits.
#include "graphs/delta_e_bar_chart.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "graphs/graph_fonts.h"

namespace tintra {
namespace {

constexpr int kLeft = 40;  // room for the scale's numbers
constexpr int kRight = 12;
constexpr int kTop = 28;     // room for the caption
constexpr int kBottom = 34;  // room for the group names
const QColor kWithinMean(40, 160, 60);
const QColor kWithinMax(230, 160, 30);
const QColor kBeyondMax(210, 40, 40);
const QColor kGrid(200, 200, 200);
const QColor kAxis(60, 60, 60);

QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A step of 1, 2 or 5 times a power of ten that puts at most ten lines on the scale.
double scaleStep(double top) {
  const double rough = top / 10.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10.0 * power;
}

}  // namespace

QImage RenderDeltaEBarChart(std::span<const DeltaEBar> bars, const DeltaEBarLimits& limits,
                            std::string_view caption, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(GraphTickFont());
  const QRectF plot(kLeft, kTop, width - kLeft - kRight, height - kTop - kBottom);
  double tallest = limits.max;
  for (const DeltaEBar& bar : bars) {
    if (std::isfinite(bar.deltaE)) tallest = std::max(tallest, bar.deltaE);
  }
  const double step = scaleStep(tallest * 1.05);
  const double top = std::ceil(tallest * 1.05 / step) * step;
  const auto yOf = [&](double value) {
    return plot.bottom() - plot.height() * std::clamp(value, 0.0, top) / top;
  };

  for (double value = 0.0; value <= top + step / 2; value += step) {
    const double y = yOf(value);
    painter.setPen(kGrid);
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(kAxis);
    painter.drawText(QRectF(0, y - 8, kLeft - 5, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(value, 'g', 3));
  }

  const double slot = bars.empty() ? plot.width() : plot.width() / bars.size();
  std::size_t groupStart = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double value = bars[i].deltaE;
    const QColor colour = value <= limits.mean  ? kWithinMean
                          : value <= limits.max ? kWithinMax
                                                : kBeyondMax;
    const double y = yOf(value);
    painter.fillRect(QRectF(plot.left() + slot * i + slot * 0.15, y, slot * 0.7, plot.bottom() - y),
                     colour);
    // A group ends here: its name under its bars, a mark where the next begins.
    if (i + 1 == bars.size() || bars[i + 1].group != bars[i].group) {
      const double from = plot.left() + slot * groupStart;
      const double to = plot.left() + slot * (i + 1);
      painter.setPen(kAxis);
      painter.drawText(QRectF(from, plot.bottom() + 4, to - from, kBottom - 6),
                       Qt::AlignHCenter | Qt::AlignTop, text(bars[i].group));
      if (i + 1 < bars.size())
        painter.drawLine(QPointF(to, plot.bottom()), QPointF(to, plot.bottom() + 8));
      groupStart = i + 1;
    }
  }

  for (const auto& [limit, colour] :
       {std::pair{limits.mean, kWithinMean}, std::pair{limits.max, kBeyondMax}}) {
    painter.setPen(QPen(colour, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), yOf(limit)), QPointF(plot.right(), yOf(limit)));
  }
  painter.setPen(kAxis);
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
  painter.drawText(QRectF(kLeft, 4, plot.width(), kTop - 6), Qt::AlignLeft | Qt::AlignVCenter,
                   text(caption));
  return image;
}

}  // namespace tintra
