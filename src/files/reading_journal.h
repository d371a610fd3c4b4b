// The journal of every reading of a run: a CGATS .ti3 file (display, RGB_XYZ, absolute
// luminance, the white's absolute XYZ) that other colour tools read, kept whole after every
// reading.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tintra {

// The patch a reading was taken of: R, G, B in percent of full drive.
using JournalRgb = std::array<double, 3>;
// CIE XYZ in cd/m² (Y is the luminance).
using JournalXyz = std::array<double, 3>;

class ReadingJournal {
 public:
  // Creates `path` (never over an existing file) with the header and an empty data table; none
  // (errno saying why) when it cannot. A `correction` (the meter correction the readings go
  // through) is named in the header's METER_CORRECTION.
  static std::optional<ReadingJournal> Create(const std::filesystem::path& path,
                                              std::string_view created,
                                              std::string_view correction = {});
  // A new journal in `folder` named after `stem` and the time, "STEM_YYYYMMDD_HHMMSS.ti3", with a
  // number added when that name is taken.
  static std::optional<ReadingJournal> CreateIn(const std::filesystem::path& folder,
                                                std::string_view stem,
                                                std::string_view correction = {});
  ReadingJournal(ReadingJournal&& other) noexcept;
  ReadingJournal& operator=(ReadingJournal&& other) noexcept;
  ~ReadingJournal();

  // Appends one reading and ends the table again, so that the file on disk is a whole CGATS
  // file after every reading; false (errno saying why) when the write fails, the file then
  // ending whole after the readings before. The brightest reading of the full white field
  // becomes the header's LUMINANCE_XYZ_CDM2, which profilers turn into the profile's luminance.
  bool append(const JournalRgb& rgb, const JournalXyz& xyz);

  const std::filesystem::path& path() const { return path_; }
  int readings() const { return readings_; }

 private:
  ReadingJournal(int fd, std::filesystem::path path, long long whiteSlot, long long dataEnd)
      : fd_(fd), path_(std::move(path)), whiteSlot_(whiteSlot), dataEnd_(dataEnd) {}

  bool writeWhite(const JournalXyz& xyz);

  int fd_ = -1;
  std::filesystem::path path_;
  long long whiteSlot_ = 0;  // where the white's slot starts
  long long dataEnd_ = 0;    // where "END_DATA" starts
  int readings_ = 0;
  std::optional<JournalXyz> white_;  // the one in the header
};

// The journal beside `given` that holds the readings of one part of a run: "STEM_PART.EXT".
std::filesystem::path ReadingJournalPartPath(const std::filesystem::path& given,
                                             std::string_view part);

// Now, as the header's CREATED says it.
std::string ReadingJournalCreatedTime();

// The file's text before its first reading. It holds a fixed-size slot, a comment until the
// white is known, that the white's keyword is later written over in place.
std::string ReadingJournalHeader(std::string_view created, std::string_view correction = {});

}  // namespace tintra
