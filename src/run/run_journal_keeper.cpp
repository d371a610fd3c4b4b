#include "run/run_journal_keeper.h"

#include <cerrno>
#include <cstring>

namespace tintra {
namespace {

// CIE XYZ in cd/m² of a reading's chromaticity and luminance.
JournalXyz xyzOf(const ColorReading& reading) {
  if (!(reading.y > 0.0)) return {0.0, 0.0, 0.0};
  const double Y = reading.lv;
  return {reading.x * Y / reading.y, Y, (1.0 - reading.x - reading.y) * Y / reading.y};
}

}  // namespace

bool RunJournalKeeper::take(Procedure* running, const ShownPatch& patch,
                            const ColorReading& reading) {
  JournalledRun* journalled = running ? running->journalled() : nullptr;
  if (!journalled) {
    running_ = nullptr;
    return false;
  }
  if (running_ != running) {
    running_ = running;
    readings_ = 0;
    journals_.clear();
  }
  const std::optional<JournalPlace> place = journalled->journalPlaceOfNewestReading();
  if (!place) return false;
  std::optional<std::string> problem;
  Journal* journal = journalAt(*place, problem);
  if (!problem && journal && patch) {
    ++readings_;
    if (journal->file && !journal->file->append(*patch, xyzOf(reading))) {
      problem = "Cannot write the reading journal \"" + journal->file->path().string() + "\" (" +
                std::strerror(errno) + "): the readings from here on are not kept.";
      journal->file.reset();
    }
  }
  if (!problem) return false;
  journalled->endOnLostJournal(*problem);
  return true;
}

std::vector<const ReadingJournal*> RunJournalKeeper::journals() const {
  std::vector<const ReadingJournal*> files;
  for (const Journal& journal : journals_) {
    if (journal.file) files.push_back(&*journal.file);
  }
  return files;
}

// The journal of `place`, made when the run has none of its colour space yet. None when the
// colour space's journal holds readings of another state: a journal keeps to one display state.
RunJournalKeeper::Journal* RunJournalKeeper::journalAt(const JournalPlace& place,
                                                       std::optional<std::string>& problem) {
  for (Journal& journal : journals_) {
    const bool sameSpace =
        !place.state || !journal.state || journal.state->colorSpace == place.state->colorSpace;
    if (sameSpace) return journal.state == place.state ? &journal : nullptr;
  }
  journals_.push_back({place.state, keep ? open(place, problem) : std::nullopt});
  return &journals_.back();
}

std::optional<ReadingJournal> RunJournalKeeper::open(const JournalPlace& place,
                                                     std::optional<std::string>& problem) {
  const std::filesystem::path given =
      file.empty() || place.part.empty() ? file : ReadingJournalPartPath(file, place.part);
  auto journal = given.empty()
                     ? ReadingJournal::CreateIn(
                           folder_, place.part.empty() ? monitorId_ : monitorId_ + "_" + place.part,
                           correction)
                     : ReadingJournal::Create(given, ReadingJournalCreatedTime(), correction);
  if (journal) return journal;
  const std::string reason = std::strerror(errno);
  problem = given.empty() ? "Cannot create a reading journal in \"" + folder_.string() + "\" (" +
                                reason + "): the readings of this run are not kept."
                          : "Cannot create the reading journal \"" + given.string() + "\" (" +
                                reason + "): the readings of this run are not kept.";
  return std::nullopt;
}

}  // namespace tintra
