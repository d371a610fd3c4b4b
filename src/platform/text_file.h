// Writing the program's text files: CR LF line ends, and whole files or none.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tintra {

// `text` with every "\n" (not already preceded by "\r") written as "\r\n".
std::string ToCrLf(std::string_view text);

// Replaces `path` with `bytes`: written to a new file of a unique name beside it, then renamed
// over it, so that a failed write never leaves half a file and never touches another file.
// False when the file cannot be written.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

struct FileBytes {
  enum class Status { Read, Unreadable, TooLarge };
  Status status = Status::Unreadable;
  std::string bytes;  // the whole file when Read
};

// The whole of `path`, unless it cannot be opened or holds more than `maxBytes`.
FileBytes ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace tintra
