// Writing the program's text files: CR LF line ends, and whole files or none.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tintra {

// `text` with every "\n" (not already preceded by "\r") written as "\r\n".
std::string ToCrLf(std::string_view text);

// Replaces `path` with `bytes`: written beside it, then renamed over it, so that a failed write
// never leaves half a file. False when the file cannot be written.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tintra
