// tintra-cli job: one unit through a recipe's steps on one connection, its runs recorded under
// its serial number, its report written, and one verdict line.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

namespace tintra::cli {

int RunJobCommand(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                  std::ostream& err);

}  // namespace tintra::cli
