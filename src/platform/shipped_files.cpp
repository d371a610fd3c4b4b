#include "platform/shipped_files.h"

#include <system_error>

#include "platform/shipped_file_dirs.h"

namespace tintra {

namespace {

bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::vector<std::filesystem::path> SoundDirectories(const std::filesystem::path& programDirectory) {
  return {(programDirectory / shipped_files::kInstalledSoundsFromProgram).lexically_normal(),
          shipped_files::kSourceSounds};
}

std::optional<std::filesystem::path> FindShippedFile(
    const std::filesystem::path& name, const std::vector<std::filesystem::path>& directories) {
  if (isFile(name)) return name;
  if (name.is_absolute()) return std::nullopt;
  for (const std::filesystem::path& directory : directories)
    if (isFile(directory / name)) return directory / name;
  return std::nullopt;
}

}  // namespace tintra
