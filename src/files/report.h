// A measurement report as it is saved: the header's facts and the blocks, in order.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "files/report_block.h"

namespace tintra {

struct ReportHeader {
  std::string monitorId;   // the monitor's calibration ID
  std::string model;       // the main window's monitor box
  std::string probe;       // the main window's meter box
  std::tm savedAt{};       // local date and time of saving
  std::string correction;  // the meter correction the readings went through; empty for none
};

struct Report {
  ReportHeader header;
  std::vector<ReportBlock*> blocks;  // written in this order; owned by the caller
};

}  // namespace tintra
