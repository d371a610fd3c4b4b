// Records of runs for the records' tests, every field and table filled.
#pragma once

#include <string>

#include "records/run_record.h"

namespace tintra {

// A verification of unit `serial` with `patches` patch rows, two settings and one file.
RunRecord SampleRecord(const std::string& runId, const std::string& serial,
                       const std::string& startedAt, int patches = 3);

}  // namespace tintra
