/*
 * Draws the program's images with QPainter at run time instead of loading them from files.
 * namedImage maps the core's image names to the lit lamp, the dark lamp or the picture beside the
 * log. applicationIcon collects a rounded dark tile carrying the three-primary mark at seven
 * sizes. drawPrimaries is shared by the picture and the icon; it saves and restores the painter,
 * so its additive composition mode does not carry over into later drawing.
 */
#include "gui/images/named_images.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "app/app_ids.h"

namespace tintra {
namespace {

constexpr int kLampSize = 24;
constexpr QSize kPictureSize(160, 50);

QPixmap transparentPixmap(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A round lamp: a glowing green when lit, a dull grey-green when dark.
QPixmap lamp(bool lit) {
  QPixmap pixmap = transparentPixmap(QSize(kLampSize, kLampSize));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF bulb(2.5, 2.5, kLampSize - 5, kLampSize - 5);
  // The gradient centre sits 2.5 pixels up and left of the bulb's centre, so the bright spot falls
  // towards the top left; for the 19-pixel bulb the radius comes to 19 * 0.7 = 13.3.
  QRadialGradient glow(bulb.center() - QPointF(2.5, 2.5), bulb.width() * 0.7);
  glow.setColorAt(0.0, lit ? QColor(214, 255, 196) : QColor(120, 132, 120));
  glow.setColorAt(0.45, lit ? QColor(52, 204, 64) : QColor(70, 82, 70));
  glow.setColorAt(1.0, lit ? QColor(14, 110, 30) : QColor(32, 40, 32));
  painter.setPen(QPen(QColor(24, 28, 24), 1.2));
  painter.setBrush(glow);
  painter.drawEllipse(bulb);
  // The highlight of the glass.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, lit ? 150 : 60));
  painter.drawEllipse(QRectF(7, 6, 6, 4));
  return pixmap;
}

// Three overlapping primaries that add up to white: the mark of the program.
void drawPrimaries(QPainter& painter, const QRectF& area) {
  const qreal radius = area.width() * 0.25;
  const QPointF centre = area.center();
  const qreal shift = radius * 0.62;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Plus composition adds the colours where circles overlap: red (230,20,20), green (20,210,20)
  // and blue (30,60,240) sum to (280,290,280), which clamps to white in the middle.
  painter.setCompositionMode(QPainter::CompositionMode_Plus);
  painter.setPen(Qt::NoPen);
  // The three centres lie at distance shift from the middle, 120 degrees apart (top, lower left,
  // lower right); 0.87 and 0.5 approximate cos 30 and sin 30.
  const QPointF offsets[] = {
      {0, -shift}, {-shift * 0.87, shift * 0.5}, {shift * 0.87, shift * 0.5}};
  const QColor colors[] = {QColor(230, 20, 20), QColor(20, 210, 20), QColor(30, 60, 240)};
  for (int i = 0; i < 3; ++i) {
    painter.setBrush(colors[i]);
    painter.drawEllipse(centre + offsets[i], radius, radius);
  }
  painter.restore();
}

// The picture beside the log: the mark, the name and a spectrum strip.
QPixmap picture() {
  // The backdrop fills the whole pixmap, so unlike the lamps and the icon it needs no transparent
  // fill first.
  QPixmap pixmap(kPictureSize);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient backdrop(0, 0, 0, kPictureSize.height());
  backdrop.setColorAt(0, QColor(46, 52, 64));
  backdrop.setColorAt(1, QColor(18, 20, 26));
  painter.fillRect(pixmap.rect(), backdrop);

  drawPrimaries(painter, QRectF(4, 3, 40, 40));

  QLinearGradient spectrum(52, 0, kPictureSize.width() - 6, 0);
  for (int step = 0; step <= 6; ++step)
    spectrum.setColorAt(step / 6.0, QColor::fromHsvF((270 - 45 * step) / 360.0, 0.9, 0.95));
  painter.fillRect(QRectF(52, 38, kPictureSize.width() - 58, 5), spectrum);

  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(22);
  painter.setFont(font);
  painter.setPen(QColor(236, 238, 244));
  painter.drawText(QRectF(52, 4, kPictureSize.width() - 56, 32), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Tintra"));
  return pixmap;
}

QPixmap iconImage(int size) {
  QPixmap pixmap = transparentPixmap(QSize(size, size));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  // The corner radius is 18% of the size, so a 32-pixel icon gets corners of about 5.8 pixels; the
  // half-pixel inset keeps the antialiased edge inside the pixmap.
  tile.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * 0.18, size * 0.18);
  painter.fillPath(tile, QColor(28, 32, 40));
  drawPrimaries(painter, QRectF(0, 0, size, size));
  return pixmap;
}

}  // namespace

QPixmap namedImage(std::string_view name) {
  if (name == kLampLitImage) return lamp(true);
  if (name == kLampDarkImage) return lamp(false);
  if (name == kPictureImage) return picture();
  // Any other name gives a null pixmap, which callers can test with isNull.
  return {};
}

QIcon applicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(iconImage(size));
  return icon;
}

}  // namespace tintra
