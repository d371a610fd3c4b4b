/*
 * Walks the list comma by comma and appends each id as soon as its name is found, so an unknown
 * name leaves the earlier ids in `spaces`. An empty item, such as one after a trailing comma, is
 * looked up like any other name.
 */
#include "cli/color_space_list.h"

#include "color/color_space.h"

namespace tintra::cli {

std::optional<std::string> ParseColorSpaceList(std::string_view list, std::vector<int>& spaces) {
  while (true) {
    const auto comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const auto space = ColorSpaceFromName(name);
    if (!space) return "--spaces: unknown colour space '" + std::string(name) + "'";
    spaces.push_back(static_cast<int>(*space));
    if (comma == list.npos) return std::nullopt;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace tintra::cli
