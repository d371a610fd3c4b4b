// Where the files the program ships with (its sounds) are found at run time.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tintra {

// The folders that may hold the program's sounds, best first: the installed data folder, found
// from the program's own folder so that an installation works wherever its root is, then the
// source tree's, for programs run from the build tree.
std::vector<std::filesystem::path> SoundDirectories(const std::filesystem::path& programDirectory);

// `name` itself when it is a file (a relative name is taken from the working directory, so that an
// operator's own file wins), else `name` in the first of `directories` that holds it as a file;
// nullopt when none does.
std::optional<std::filesystem::path> FindShippedFile(
    const std::filesystem::path& name, const std::vector<std::filesystem::path>& directories);

}  // namespace tintra
