// The files a run wrote into its working folder: what the folder holds when the run starts,
// compared with what it holds when the run ends.
#pragma once

#include <filesystem>
#include <map>
#include <vector>

namespace tintra {

class FolderSnapshot {
 public:
  FolderSnapshot() = default;
  // The regular files directly in `folder`, by name, with their size and time of change.
  static FolderSnapshot Take(const std::filesystem::path& folder);

  // The files of `folder` that are new or changed since this snapshot, by name; the records'
  // own file, its journal and the folder's lock are not a run's.
  std::vector<std::filesystem::path> writtenSince() const;

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    bool operator==(const Stamp&) const = default;
  };
  static std::map<std::filesystem::path, Stamp> scan(const std::filesystem::path& folder);

  std::filesystem::path folder_;
  std::map<std::filesystem::path, Stamp> files_;
};

}  // namespace tintra
