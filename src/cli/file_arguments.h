// File and folder names given on the command line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tintra::cli {

// The name after the option args[i] (i moves onto it); a message when there is none or it is
// empty, which would otherwise name the working folder or no file at all.
std::optional<std::string> TakeFileName(std::span<const std::string_view> args, std::size_t& i,
                                        std::optional<std::filesystem::path>& name);

// A message unless `name` ends in ".png" (in any case): what `option` writes is a PNG picture.
std::optional<std::string> CheckPngName(std::string_view option, const std::filesystem::path& name);

}  // namespace tintra::cli
