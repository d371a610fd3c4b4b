#include "calibration/run_progress.h"

#include <algorithm>
#include <cstdio>

#include "pages/calibration_ids.h"
#include "pages/calibration_page.h"
#include "platform/controls.h"

namespace tintra {

void ShowRunProgress(Ccalib& page, int position, std::int32_t total) {
  auto& bar = page.controls().get<ProgressBar>(calib::kProgress);
  bar.setPosition(position);
  char text[16];
  std::snprintf(text, sizeof text, "%3d%%",
                bar.position() * 100 / std::max<std::int32_t>(total, 1));
  page.setProgressText(text);
}

}  // namespace tintra
