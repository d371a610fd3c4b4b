// The SHA-256 of a file a run wrote, as its record keeps it.
#pragma once

#include <filesystem>
#include <string>
#include <variant>

#include "records/run_record.h"

namespace tintra {

// `file`'s path, size and SHA-256 (lower-case hexadecimal); or why it cannot be read.
std::variant<RecordedFile, std::string> DigestFile(const std::filesystem::path& file);

}  // namespace tintra
