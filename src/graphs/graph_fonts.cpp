// The fonts the graphs draw with.
#include "graphs/graph_fonts.h"

#include <QFontMetrics>
#include <QStringList>

namespace tintra {
namespace {

// DejaVu Sans is on every Debian machine (scripts/setup installs it) and keeps the layout close to
// the faces the graphs were drawn for; the generic family catches anything else.
QFont sansSerif(const char* face, int pixelSize) {
  QFont font;
  font.setFamilies(
      {QString::fromLatin1(face), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(QFont::Normal);
  font.setPixelSize(pixelSize);
  return font;
}

// Points at the 96 dots per inch the layout was made for.
int pixelsOfPoints(double points) {
  return static_cast<int>(points * 96.0 / 72.0);
}

}  // namespace

QFont GraphCaptionFont() {
  constexpr int kCellHeight = 15;
  QFont font = sansSerif("Verdana", kCellHeight);
  while (font.pixelSize() > 1 && QFontMetrics(font).height() > kCellHeight)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

QFont GraphTickFont() {
  return sansSerif("Verdana", pixelsOfPoints(8.5));
}

QFont ChartLabelFont() {
  return sansSerif("arial", pixelsOfPoints(10.0));
}

QFont ChartBackgroundFont() {
  return sansSerif("Verdana", 10);
}

}  // namespace tintra
