// tintra-cli records: the station's and the line's records of runs, listed, shown, and the
// outbox pushed to the server.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace tintra::cli {

int RunRecordsCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace tintra::cli
