#include "graphs/certificate_page.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace tintra {
namespace {

constexpr int kResolution = 300;  // dots per inch of the page's coordinates
constexpr double kMarginMm = 18.0;
constexpr int kTitlePoints = 20;
constexpr int kLinePoints = 10;
constexpr int kVerdictPoints = 16;
constexpr double kLabelShare = 0.32;       // of the text width, for the labels' column
constexpr double kChartHeightShare = 0.4;  // at most, of the page's text height

QFont pageFont(int points, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(points);
  font.setBold(bold);
  // Without ligatures, so that a reader of the file finds "fi" as two letters.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

QString text(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Draws `value` wrapped in the rectangle from (left, top) `width` wide; the height it took.
int drawWrapped(QPainter& painter, int left, int top, int width, const QString& value) {
  const QRect bounds(left, top, width, painter.device()->height() - top);
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  QRect used;
  painter.drawText(bounds, flags, value, &used);
  return used.height();
}

}  // namespace

std::string RenderCertificatePdf(const CertificatePage& page) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(text(page.title));
    writer.setCreator(QStringLiteral("Tintra"));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    const int width = writer.width();
    const int height = writer.height();
    int y = 0;

    painter.setFont(pageFont(kTitlePoints, true));
    y += drawWrapped(painter, 0, y, width, text(page.title));
    y += QFontMetrics(painter.font(), &writer).height() / 2;

    painter.setFont(pageFont(kLinePoints, false));
    const int labelWidth = static_cast<int>(width * kLabelShare);
    const int gap = QFontMetrics(painter.font(), &writer).height() / 4;
    for (const CertificateLine& line : page.lines) {
      const int labelHeight = drawWrapped(painter, 0, y, labelWidth - gap, text(line.label));
      const int valueHeight =
          drawWrapped(painter, labelWidth, y, width - labelWidth, text(line.value));
      y += std::max(labelHeight, valueHeight) + gap;
    }

    if (!page.chart.isNull()) {
      y += gap * 2;
      const int chartHeight = std::min(
          static_cast<int>(height * kChartHeightShare),
          static_cast<int>(static_cast<double>(width) * page.chart.height() / page.chart.width()));
      const int chartWidth = chartHeight * page.chart.width() / page.chart.height();
      painter.drawImage(QRect(0, y, chartWidth, chartHeight), page.chart);
      y += chartHeight + gap * 2;
    }

    painter.setFont(pageFont(kVerdictPoints, true));
    drawWrapped(painter, 0, y, width, text(page.verdict));
    if (!painter.end()) return {};
  }
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tintra
