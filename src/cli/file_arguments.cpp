#include "cli/file_arguments.h"

#include <algorithm>
#include <cctype>

namespace tintra::cli {

std::optional<std::string> TakeFileName(std::span<const std::string_view> args, std::size_t& i,
                                        std::optional<std::filesystem::path>& name) {
  const std::string option(args[i]);
  if (i + 1 == args.size()) return option + " needs a value";
  const std::string_view value = args[++i];
  if (value.empty()) return option + " needs a name, not an empty one";
  name = std::filesystem::path(value);
  return std::nullopt;
}

std::optional<std::string> CheckPngName(std::string_view option,
                                        const std::filesystem::path& name) {
  std::string extension = name.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png") return std::nullopt;
  return std::string(option) + ": the name must end in .png (the picture is written as PNG)";
}

}  // namespace tintra::cli
