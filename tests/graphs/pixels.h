// Looking at rendered pictures: colours of pixels and where something was drawn.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdlib>
#include <functional>

namespace tintra::test {

inline bool isGreenish(QRgb c) {
  return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40;
}

inline bool isWhite(QRgb c) {
  return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}

// Whether any pixel inside `area` (clipped to the image) passes `test`.
inline bool anyPixel(const QImage& image, QRect area, const std::function<bool(QRgb)>& test) {
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (test(image.pixel(x, y))) return true;
    }
  }
  return false;
}

// The smallest rectangle holding the pixels in which two pictures of the same size differ.
inline QRect differingArea(const QImage& a, const QImage& b) {
  QRect area;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) area |= QRect(x, y, 1, 1);
    }
  }
  return area;
}

inline int distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
         std::abs(qBlue(a) - qBlue(b));
}

}  // namespace tintra::test
