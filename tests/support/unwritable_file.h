// The shapes a file the program must write can take when it cannot be written, made in a test's
// scratch folder: something else at its name, a folder that refuses it, a disk that fills up.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tintra {

enum class Unwritable {
  Folder,          // a folder stands at the name
  Fifo,            // a FIFO stands at the name
  ReadOnlyFile,    // an old file at the name, made read-only (kept as it is)
  ReadOnlyFolder,  // the folder refuses new files (root writes there all the same)
  FullDisk,        // every write past a few hundred bytes fails, as on a full disk
};

inline const char* UnwritableName(Unwritable shape) {
  switch (shape) {
    case Unwritable::Folder:
      return "Folder";
    case Unwritable::Fifo:
      return "Fifo";
    case Unwritable::ReadOnlyFile:
      return "ReadOnlyFile";
    case Unwritable::ReadOnlyFolder:
      return "ReadOnlyFolder";
    case Unwritable::FullDisk:
      return "FullDisk";
  }
  return "";
}

inline constexpr const char* kOldFileText = "old\n";

// A full disk without mounting one: the process may not make any file larger than `bytes`
// (writes past it fail with EFBIG), for as long as this lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

inline constexpr rlim_t kFullDiskBytes = 256;

// Makes `path` unwritable in the way `shape` says. Returns the reason the shape cannot be made
// here (a read-only folder for root), or nothing. The FullDisk shape is a FileSizeLimit the
// caller holds around the write.
inline std::optional<std::string> MakeUnwritable(Unwritable shape,
                                                 const std::filesystem::path& path) {
  switch (shape) {
    case Unwritable::Folder:
      std::filesystem::create_directories(path / "taken");
      break;
    case Unwritable::Fifo:
      if (::mkfifo(path.c_str(), 0644) != 0) return "mkfifo failed";
      break;
    case Unwritable::ReadOnlyFile:
      std::ofstream(path, std::ios::binary) << kOldFileText;
      std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
      break;
    case Unwritable::ReadOnlyFolder:
      std::filesystem::permissions(path.parent_path(),
                                   std::filesystem::perms::owner_write |
                                       std::filesystem::perms::group_write |
                                       std::filesystem::perms::others_write,
                                   std::filesystem::perm_options::remove);
      if (::access(path.parent_path().c_str(), W_OK) == 0) {
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        return "a read-only folder is writable for this user (root)";
      }
      break;
    case Unwritable::FullDisk:
      break;
  }
  return std::nullopt;
}

// Gives the folder its write permission back, so that the scratch folder can be removed.
inline void RestoreWritable(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
}

}  // namespace tintra
