// Where a command's records go: the station's file in the current folder, and the line's server
// that --records names (else Station.ini's Server= line there).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "cli/option_table.h"
#include "records/record_book.h"
#include "records/station_settings.h"

namespace tintra::cli {

inline constexpr const char* kRecordsUsage =
    "Records: each run is recorded in TintraRecords.db in the current folder, and sent to the\n"
    "line's PostgreSQL server that --records names (postgresql://… or libpq's key=value words;\n"
    "else Station.ini's Server= line); its password from ~/.pgpass or PGPASSWORD. Records the\n"
    "server misses wait in the file and are sent when it answers (tintra-cli records push).\n";

struct RecordsOptions {
  std::optional<std::string> server;  // --records, which wins over Station.ini
};

// Adds --records to a command's table.
void AddRecordsOptions(OptionTable& table, RecordsOptions& options);

struct StationRecords {
  std::unique_ptr<RecordBook> book;
  StationSettings settings;  // with the server the command uses
};

// The station's records in `folder`, with its settings; or why they cannot be opened.
std::variant<StationRecords, std::string> OpenStationRecords(const RecordsOptions& options,
                                                             const std::filesystem::path& folder);

}  // namespace tintra::cli
