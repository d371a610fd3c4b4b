#include "cli/records_options.h"

#include "records/connection_text.h"

namespace tintra::cli {

void AddRecordsOptions(OptionTable& table, RecordsOptions& options) {
  table.value(
      "--records",
      [&options](std::string_view option, std::string_view value) -> std::optional<std::string> {
        if (!IsServerConnection(value)) {
          return std::string(option) +
                 ": not a PostgreSQL connection string (postgresql://… or key=value)";
        }
        options.server = std::string(value);
        return std::nullopt;
      });
}

std::variant<StationRecords, std::string> OpenStationRecords(const RecordsOptions& options,
                                                             const std::filesystem::path& folder) {
  StationSettingsRead read = ReadStationSettings(folder);
  if (read.problem) return *read.problem;
  if (options.server) read.settings.server = *options.server;
  auto opened = RecordBook::Open(folder / kRecordsFileName, read.settings.server);
  if (auto* problem = std::get_if<std::string>(&opened)) return *problem;
  return StationRecords{std::move(std::get<std::unique_ptr<RecordBook>>(opened)),
                        std::move(read.settings)};
}

}  // namespace tintra::cli
