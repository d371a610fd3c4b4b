// The Calibration page's progress bar and percentage field during a run.
#pragma once

#include <cstdint>

namespace tintra {

class Ccalib;

// Sets the page's progress bar to `position` and its percentage field to "%3d%%" of `total`
// (integer division; a total below 1 counts as 1, so that no run divides by zero).
void ShowRunProgress(Ccalib& page, int position, std::int32_t total);

}  // namespace tintra
