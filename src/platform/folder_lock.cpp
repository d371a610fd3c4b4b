// One run at a time in a folder: an advisory lock on a lock file there.
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tintra {
namespace {

constexpr std::size_t kLongestHolderText = 32;

// The process id the holder wrote into the file, as text; empty when it cannot be read.
std::string holderOf(int fd) {
  char text[kLongestHolderText] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string holder;
  for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
  return holder;
}

}  // namespace

std::variant<FolderLock, std::string> FolderLock::Acquire(const std::filesystem::path& folder) {
  const auto path = folder / kFolderLockFileName;
  const std::string name = folder.empty() ? std::string(".") : folder.string();
  // Never through a link someone left at the name; never blocking on a FIFO there.
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0)
    return "Cannot lock the folder \"" + name + "\" for the run (" + std::strerror(errno) + ").";
  FolderLock lock(fd);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    return "Cannot lock the folder \"" + name + "\" for the run: \"" + path.string() +
           "\" is not a lock file.";
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error != EWOULDBLOCK)
      return "Cannot lock the folder \"" + name + "\" for the run (" + std::strerror(error) + ").";
    const std::string holder = holderOf(fd);
    return "The folder \"" + name + "\" is in use by another run (" +
           (holder.empty() ? std::string("process unknown") : "process " + holder) + ").";
  }
  // The holder's process id, for a run that finds the folder taken; the lock holds without it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] const bool named =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tintra
