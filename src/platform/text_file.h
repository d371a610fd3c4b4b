// Reading and writing the program's files: bounded reads of regular files only, CR LF line ends,
// and whole files or none.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tintra {

// `text` with every "\n" (not already preceded by "\r") written as "\r\n".
std::string ToCrLf(std::string_view text);

enum class FileReadError {
  Absent,           // nothing at the path
  NotARegularFile,  // a folder, FIFO, socket or device (after following links)
  TooLarge,         // more than the caller's limit
  Unreadable,       // there, but it cannot be opened or read
};
struct FileRead {
  std::string bytes;  // the whole file; empty on error
  std::optional<FileReadError> error;
};
// The whole of `path` when it is a regular file of at most `maxBytes`. Opened without blocking,
// so a FIFO or a device at the path can neither hold the caller nor feed it without end.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// Whether a write waits until the bytes are on the disk before the file takes its name.
enum class FileSync { Synced, Unsynced };

// Replaces `path` with `bytes`: written to a new file of a unique name beside it, created
// exclusively (never through something already standing there), then renamed over it, so that a
// failed write never leaves half a file. An existing file keeps its permissions, and one that is
// read-only is left alone. False when the file cannot be written. Unsynced, a power cut right
// after the rename may still leave the new file short on some file systems.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    FileSync sync = FileSync::Synced);

// The same for a file that a library writes by name: `write` fills the new file beside `path`
// (created empty, exclusively, under a name of the same form) and says whether it succeeded.
bool WriteWholeFileThrough(const std::filesystem::path& path,
                           const std::function<bool(const std::filesystem::path& aside)>& write);

// Removes the files that the writers above left in `folder` when their process was killed
// mid-write ("NAME.tmp-PID-N" of a process that is no longer running).
void RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace tintra
