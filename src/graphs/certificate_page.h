// A unit's calibration certificate as one A4 page of PDF, drawn with Qt's PDF writer: its facts
// as labelled lines, a chart under them and the verdict at the foot.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace tintra {

struct CertificateLine {
  std::string label;
  std::string value;
};

struct CertificatePage {
  std::string title;
  std::vector<CertificateLine> lines;
  QImage chart;  // drawn across the page's width; none when null
  std::string verdict;
};

// The page as the bytes of a PDF file; empty when it could not be drawn.
std::string RenderCertificatePdf(const CertificatePage& page);

}  // namespace tintra
