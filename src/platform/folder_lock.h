// One run at a time in a folder: an advisory lock on a lock file there, held while the run
// writes its files and let go when it ends (or its process does).
#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace tintra {

// The lock file, left in place after a run: removing it could let two runs lock two files.
inline constexpr const char* kFolderLockFileName = ".tintra.lock";

class FolderLock {
 public:
  // The folder locked for this process, or why it cannot be (another process holds it, named by
  // its process id, or the lock file cannot be made).
  static std::variant<FolderLock, std::string> Acquire(const std::filesystem::path& folder);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace tintra
