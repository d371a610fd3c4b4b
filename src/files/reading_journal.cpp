#include "files/reading_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

namespace tintra {
namespace {

constexpr std::string_view kDataEnd = "END_DATA\r\n";
constexpr int kNameTries = 100;
// Room for the white's keyword, with values far beyond any display's, and its padding comment.
constexpr std::size_t kWhiteSlotSize = 128;
constexpr double kFullDrive = 100.0;  // RGB of the white field, percent

bool writeAt(int fd, std::string_view bytes, long long offset) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

std::string localTime(const char* format) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  ::localtime_r(&now, &parts);
  char text[64];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

// File names keep to letters, digits, '-' and '_'.
std::string fileNamePart(std::string_view text) {
  std::string part;
  for (const char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    part += plain ? c : '_';
  }
  return part.empty() ? "Tintra" : part;
}

// The white's slot: its keyword, when known, and a comment that pads it to its fixed size; none
// when the values do not fit.
std::optional<std::string> whiteSlot(const std::optional<JournalXyz>& white) {
  std::string slot;
  if (white) {
    char values[kWhiteSlotSize];
    const int length = std::snprintf(values, sizeof values, "%.6f %.6f %.6f", (*white)[0],
                                     (*white)[1], (*white)[2]);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof values) return std::nullopt;
    slot =
        "KEYWORD \"LUMINANCE_XYZ_CDM2\"\r\nLUMINANCE_XYZ_CDM2 \"" + std::string(values) + "\"\r\n";
  }
  constexpr std::size_t kEmptyComment = 3;  // "#\r\n"
  if (slot.size() + kEmptyComment > kWhiteSlotSize) return std::nullopt;
  return slot + "#" + std::string(kWhiteSlotSize - kEmptyComment - slot.size(), ' ') + "\r\n";
}

bool isFullWhite(const JournalRgb& rgb) {
  return rgb[0] == kFullDrive && rgb[1] == kFullDrive && rgb[2] == kFullDrive;
}

// A keyword's value between its quotes: no quote and no line break.
std::string quotable(std::string_view text) {
  std::string value;
  for (const char c : text) value += c == '"' || c == '\r' || c == '\n' ? '_' : c;
  return value;
}

// The header up to the white's slot, and after it.
std::string headerOpening(std::string_view created, std::string_view correction) {
  std::string text =
      "CTI3\r\n\r\n"
      "DESCRIPTOR \"Tintra reading journal\"\r\n"
      "ORIGINATOR \"Tintra\"\r\n";
  text += "CREATED \"" + std::string(created) + "\"\r\n";
  text +=
      "KEYWORD \"DEVICE_CLASS\"\r\nDEVICE_CLASS \"DISPLAY\"\r\n"
      "KEYWORD \"COLOR_REP\"\r\nCOLOR_REP \"RGB_XYZ\"\r\n"
      "KEYWORD \"NORMALIZED_TO_Y_100\"\r\nNORMALIZED_TO_Y_100 \"NO\"\r\n";
  if (!correction.empty())
    text += "KEYWORD \"METER_CORRECTION\"\r\nMETER_CORRECTION \"" + quotable(correction) + "\"\r\n";
  return text;
}

constexpr std::string_view kHeaderClosing =
    "\r\n"
    "NUMBER_OF_FIELDS 7\r\n"
    "BEGIN_DATA_FORMAT\r\n"
    "SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z\r\n"
    "END_DATA_FORMAT\r\n\r\n"
    "BEGIN_DATA\r\n";

}  // namespace

std::filesystem::path ReadingJournalPartPath(const std::filesystem::path& given,
                                             std::string_view part) {
  std::filesystem::path path = given;
  path.replace_filename(given.stem().string() + "_" + fileNamePart(part) +
                        given.extension().string());
  return path;
}

std::string ReadingJournalCreatedTime() {
  return localTime("%a %b %d %H:%M:%S %Y");
}

std::string ReadingJournalHeader(std::string_view created, std::string_view correction) {
  return headerOpening(created, correction) + *whiteSlot(std::nullopt) +
         std::string(kHeaderClosing);
}

std::optional<ReadingJournal> ReadingJournal::Create(const std::filesystem::path& path,
                                                     std::string_view created,
                                                     std::string_view correction) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return std::nullopt;
  const std::string header = ReadingJournalHeader(created, correction);
  if (!writeAt(fd, header + std::string(kDataEnd), 0)) {
    const int error = errno;  // for the caller's message
    ::close(fd);
    ::unlink(path.c_str());
    errno = error;
    return std::nullopt;
  }
  return ReadingJournal(fd, path, static_cast<long long>(headerOpening(created, correction).size()),
                        static_cast<long long>(header.size()));
}

std::optional<ReadingJournal> ReadingJournal::CreateIn(const std::filesystem::path& folder,
                                                       std::string_view stem,
                                                       std::string_view correction) {
  const std::string base = fileNamePart(stem) + "_" + localTime("%Y%m%d_%H%M%S");
  const std::string created = ReadingJournalCreatedTime();
  for (int n = 1; n <= kNameTries; ++n) {
    const std::string name = n == 1 ? base : base + "_" + std::to_string(n);
    auto journal = Create(folder / (name + ".ti3"), created, correction);
    if (journal || errno != EEXIST) return journal;
  }
  return std::nullopt;
}

ReadingJournal::ReadingJournal(ReadingJournal&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      whiteSlot_(other.whiteSlot_),
      dataEnd_(other.dataEnd_),
      readings_(other.readings_),
      white_(other.white_) {}

ReadingJournal& ReadingJournal::operator=(ReadingJournal&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    whiteSlot_ = other.whiteSlot_;
    dataEnd_ = other.dataEnd_;
    readings_ = other.readings_;
    white_ = other.white_;
  }
  return *this;
}

ReadingJournal::~ReadingJournal() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReadingJournal::append(const JournalRgb& rgb, const JournalXyz& xyz) {
  char line[160];
  const int length = std::snprintf(line, sizeof line, "%d %.4f %.4f %.4f %.6f %.6f %.6f\r\n",
                                   readings_ + 1, rgb[0], rgb[1], rgb[2], xyz[0], xyz[1], xyz[2]);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof line) return false;
  // The reading and the table's end in one write, over the end written last time: a reader
  // finds the table whole before and after it.
  if (!writeAt(fd_, std::string(line, static_cast<std::size_t>(length)) + std::string(kDataEnd),
               dataEnd_)) {
    // What reached the disk of the line is cut off again, so that the table still ends whole: the
    // end rewritten over blocks the file already holds, which a full disk allows.
    const int error = errno;  // for the caller's message
    [[maybe_unused]] const bool whole =
        writeAt(fd_, kDataEnd, dataEnd_) &&
        ::ftruncate(fd_, static_cast<off_t>(dataEnd_ + kDataEnd.size())) == 0;
    errno = error;
    return false;
  }
  dataEnd_ += length;
  ++readings_;
  if (isFullWhite(rgb) && (!white_ || xyz[1] > (*white_)[1])) return writeWhite(xyz);
  return true;
}

// The slot is written over whole, in one write: a reader finds one white or the other.
bool ReadingJournal::writeWhite(const JournalXyz& xyz) {
  const auto slot = whiteSlot(xyz);
  if (!slot) return true;  // beyond any display: the header keeps the white it has
  if (!writeAt(fd_, *slot, whiteSlot_)) return false;
  white_ = xyz;
  return true;
}

}  // namespace tintra
