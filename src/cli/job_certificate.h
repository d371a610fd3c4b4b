// The certificate a job writes for its unit: who calibrated it where and with what, its white
// point and gamma, and how its verification came out, on one page of PDF.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/tintra_dlg.h"

namespace tintra::cli {

// Writes the certificate of unit `serial` to `file` (whole or not at all) from what `window`
// knows after the job's steps, closed by the job's `verdict`; a problem when it cannot be written.
std::optional<std::string> WriteJobCertificate(CTintraDlg& window,
                                               const std::filesystem::path& file,
                                               std::string_view serial, std::string_view verdict);

}  // namespace tintra::cli
