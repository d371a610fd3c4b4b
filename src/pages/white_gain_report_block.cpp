// The white gains of the Calibration page in the text report.
#include "pages/white_gain_report_block.h"

#include <string>

#include "pages/calibration_ids.h"

namespace tintra {
namespace {

using namespace calib;

constexpr int kWhiteRows = 7;
constexpr int kNameColumn = 0;
constexpr int kTemperatureColumn = 4;  // "T(K)"

// A cell the page has blanked (" ") holds no result either.
bool blank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void WhiteGainReportBlock::WriteText(ReportText& text) {
  const ListView& list = page_.controls().get<ListView>(kWhiteList);
  if (blank(list.itemText(0, kTemperatureColumn))) return;
  text.write("\nCalibaration RGB gain data\n");
  for (int row = 0; row < kWhiteRows; ++row) {
    text.write(list.itemText(row, kNameColumn) + "\tR:" + list.itemText(row, kWhiteRedColumn) +
               ", G:" + list.itemText(row, kWhiteRedColumn + 1) +
               ", B:" + list.itemText(row, kWhiteRedColumn + 2) + "\n");
  }
  text.write("\nBackLight : " + page_.controls().get<Edit>(kBacklight).text() + "\n");
}

}  // namespace tintra
