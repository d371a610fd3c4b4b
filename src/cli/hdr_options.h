// The options that choose an HDR intent, shared by calibrate and verify: --hdr pq|hlg,
// --mastering P3-D65|BT.2020 and --peak N (the content peak, cd/m²).
#pragma once

#include <optional>

#include "cli/option_table.h"
#include "color/hdr_target.h"

namespace tintra::cli {

struct HdrOptions {
  std::optional<HdrTransfer> transfer;  // --hdr given
  HdrIntent intent;                     // its transfer set once --hdr is given
  bool intentGiven = false;             // --mastering or --peak given
};

void AddHdrOptions(OptionTable& table, HdrOptions& options);

}  // namespace tintra::cli
