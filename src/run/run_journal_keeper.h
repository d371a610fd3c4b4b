// The reading journals of the runs of journalled procedures: made at a run's first reading (one
// per colour space for a run that journals each apart, at that space's first reading), one line
// per reading after it, let go when the run is over. A journal that cannot be made or kept whole
// ends its run failed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/reading_journal.h"
#include "meters/color_reading.h"
#include "monitor/monitor_link.h"
#include "run/journalled_run.h"
#include "run/procedure.h"

namespace tintra {

class RunJournalKeeper {
 public:
  // Journals made by name go in `folder`, named after `monitorId` and the time; both are read as
  // each journal is made.
  RunJournalKeeper(const std::filesystem::path& folder, const std::string& monitorId)
      : folder_(folder), monitorId_(monitorId) {}

  // Whether the readings are journalled, and where: a new file in the folder, or `file` when
  // given. A run that keeps a journal per colour space adds the space's name to the file's
  // ("NAME_BT709.ti3").
  bool keep = true;
  std::filesystem::path file;
  // The meter correction the readings go through, named in every journal made; empty for none.
  std::string correction;

  // The newest reading, taken while `running` ran (none: nothing did) with `patch` on the monitor,
  // journalled when the procedure is. A reading of something other than a plain field has no
  // patch to name and is left out. True when a journal that could not be made or kept ended the
  // run.
  bool take(Procedure* running, const ShownPatch& patch, const ColorReading& reading);

  // The journals of the run going on, or of the last one, in the order they were made.
  std::vector<const ReadingJournal*> journals() const;
  // The readings of the run going on, or of the last one, that the journals take (one row each).
  int readings() const { return readings_; }

 private:
  // A journal of the run and the display state of its readings; its file none when it is not
  // kept.
  struct Journal {
    std::optional<MeasuredDisplayState> state;
    std::optional<ReadingJournal> file;
  };

  Journal* journalAt(const JournalPlace& place, std::optional<std::string>& problem);
  std::optional<ReadingJournal> open(const JournalPlace& place,
                                     std::optional<std::string>& problem);

  const std::filesystem::path& folder_;
  const std::string& monitorId_;
  std::vector<Journal> journals_;
  // The procedure whose readings are being journalled: another one's first reading starts new
  // journals, even when no reading came between the two runs.
  const Procedure* running_ = nullptr;
  int readings_ = 0;
};

}  // namespace tintra
