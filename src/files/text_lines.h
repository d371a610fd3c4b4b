// Splitting a program text file into lines the way its readers take them, and telling text
// from binary.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

namespace tintra {

// Far beyond any file the readers take (a calibration data file, a saved log, targets); a bigger
// file is refused rather than read into memory.
inline constexpr std::size_t kMaxTextFileBytes = 16 * 1024 * 1024;

// A line holds at most this many bytes; the rest of a longer line is read as the next line.
inline constexpr std::size_t kFileLineLimit = 499;

// The lines of `bytes`, each without its end: LF, CR LF, or a lone CR as old editors wrote. CRs
// just before an LF end that one line (the program's .cube headers end in CR CR LF). A final line
// without an end counts. A line longer than `limit` bytes is cut there and its rest read as the
// next line.
std::vector<std::string_view> SplitFileLines(std::string_view bytes,
                                             std::size_t limit = kFileLineLimit);

// `bytes` up to its first Ctrl-Z (0x1A): old editors end a text file with one, and the program's
// files were read in a text mode that took it as the end.
std::string_view TextBeforeEndOfFileMark(std::string_view bytes);

// True when `bytes` holds a control byte that no text file of the program has (NUL, the
// end-of-file mark and the like): the file is then not taken as text.
bool LooksBinary(std::string_view bytes);

// `text` cut at every `separator`.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);

// `parse` applied to the whole file at `path`: nullopt when it is not a regular file that can be
// read, `tooLarge` when it holds more than kMaxTextFileBytes.
template <class Result>
std::optional<Result> ParseFileAt(const std::filesystem::path& path,
                                  Result (*parse)(std::string_view), Result tooLarge) {
  const FileRead file = ReadRegularFile(path, kMaxTextFileBytes);
  if (file.error == FileReadError::TooLarge) return tooLarge;
  if (file.error) return std::nullopt;
  return parse(file.bytes);
}

}  // namespace tintra
