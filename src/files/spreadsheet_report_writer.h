// Writing the measurement report as an Office Open XML workbook (.xlsx).
#pragma once

#include <filesystem>

#include "files/report.h"

namespace tintra {

// The header block (serial, date, model, probe, writer) and every block below it on the sheet
// "Measure", written to `path` whole or not at all; false when it cannot be written.
bool WriteSpreadsheetReport(const std::filesystem::path& path, const Report& report);

}  // namespace tintra
