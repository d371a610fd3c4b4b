// Reading and writing the program's files: bounded reads of regular files only, CR LF line ends,
// and whole files or none.
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

namespace tintra {
namespace {

constexpr int kUniqueNameTries = 16;
constexpr std::size_t kReadChunk = 65536;
constexpr const char* kAsideMark = ".tmp-";  // NAME.tmp-PID-N: a file being written

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now; false when the close reports a failed write.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view bytes, FileSync sync) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return sync == FileSync::Unsynced || ::fsync(fd) == 0;
}

// Without a write bit for anyone the user has made the file read-only; that holds even for
// root, whom access() would let through.
bool isReadOnly(const std::filesystem::path& path, const struct stat& status) {
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// A new file beside `path` that no one else made: O_EXCL refuses anything already standing at
// the name, a symbolic link included.
std::optional<std::filesystem::path> createAside(const std::filesystem::path& path, int& fd) {
  std::random_device entropy;
  for (int attempt = 0; attempt < kUniqueNameTries; ++attempt) {
    auto aside = path;
    aside += kAsideMark + std::to_string(::getpid()) + "-" + std::to_string(entropy());
    fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return aside;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// The status of the file `path` names, when it may be replaced: nothing there, or a regular file
// that is not read-only. None when it may not.
std::optional<std::optional<struct stat>> replaceable(const std::filesystem::path& path) {
  if (path.empty() || !path.has_filename()) return std::nullopt;
  struct stat existing {};
  if (::stat(path.c_str(), &existing) != 0) return std::optional<struct stat>();
  if (!S_ISREG(existing.st_mode) || isReadOnly(path, existing)) return std::nullopt;
  return std::optional<struct stat>(existing);
}

// A replacement keeps the permissions of the file it replaces; a new file gets the usual ones.
bool keepPermissions(int fd, const std::optional<struct stat>& existing) {
  return !existing || ::fchmod(fd, existing->st_mode & 07777) == 0;
}

// The written file takes its name; one that was not written whole is removed.
bool putInPlace(const std::filesystem::path& aside, const std::filesystem::path& path,
                bool written) {
  if (written && ::rename(aside.c_str(), path.c_str()) == 0) return true;
  ::unlink(aside.c_str());
  return false;
}

// The process that made `name`, when it is of the form createAside gives: "NAME.tmp-PID-N".
std::optional<pid_t> writerOf(const std::string& name) {
  const auto mark = name.rfind(kAsideMark);
  if (mark == std::string::npos || mark == 0) return std::nullopt;
  const auto digits = std::string_view(name).substr(mark + std::strlen(kAsideMark));
  const auto dash = digits.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == digits.size()) return std::nullopt;
  const auto allDigits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const auto pid = digits.substr(0, dash);
  if (!allDigits(pid) || !allDigits(digits.substr(dash + 1)) || pid.size() > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

}  // namespace

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // Looked at before opening, so that no device is ever opened; checked again on the open file.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return {
        {},
        errno == ENOENT || errno == ENOTDIR ? FileReadError::Absent : FileReadError::Unreadable};
  if (!S_ISREG(status.st_mode)) return {{}, FileReadError::NotARegularFile};

  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return {{}, FileReadError::Unreadable};
  if (::fstat(file.get(), &status) != 0) return {{}, FileReadError::Unreadable};
  if (!S_ISREG(status.st_mode)) return {{}, FileReadError::NotARegularFile};
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return {{}, FileReadError::TooLarge};

  // Read to the end in chunks, stopping one byte past the limit: a file that grew meanwhile is
  // told from one that fits without ever holding more than that.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char chunk[kReadChunk];
  while (bytes.size() <= maxBytes) {
    const std::size_t wanted = std::min(sizeof chunk, maxBytes + 1 - bytes.size());
    const ssize_t n = ::read(file.get(), chunk, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {{}, FileReadError::Unreadable};
    if (n == 0) return {std::move(bytes), std::nullopt};
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return {{}, FileReadError::TooLarge};
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, FileSync sync) {
  const auto existing = replaceable(path);
  if (!existing) return false;
  int fd = -1;
  const auto aside = createAside(path, fd);
  if (!aside) return false;
  FileDescriptor file(fd);
  // The replacement keeps the permissions the file had; a new file gets the usual ones.
  bool written = keepPermissions(file.get(), *existing) && writeAll(file.get(), bytes, sync);
  written = file.close() && written;
  return putInPlace(*aside, path, written);
}

bool WriteWholeFileThrough(const std::filesystem::path& path,
                           const std::function<bool(const std::filesystem::path& aside)>& write) {
  const auto existing = replaceable(path);
  if (!existing) return false;
  int fd = -1;
  const auto aside = createAside(path, fd);
  if (!aside) return false;
  bool written = FileDescriptor(fd).close() && write(*aside);
  if (written) {
    // Opened again once the writer is done, to give it the permissions and wait for the disk.
    FileDescriptor file(::open(aside->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    written = file.get() >= 0 && keepPermissions(file.get(), *existing) && ::fsync(file.get()) == 0;
  }
  return putInPlace(*aside, path, written);
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  std::error_code error;
  const auto where = folder.empty() ? std::filesystem::path(".") : folder;
  for (std::filesystem::directory_iterator entry(where, error), end; !error && entry != end;
       entry.increment(error)) {
    const auto pid = writerOf(entry->path().filename().string());
    if (!pid || *pid == ::getpid() || ::kill(*pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (entry->is_regular_file(ignored) && !entry->is_symlink(ignored))
      std::filesystem::remove(entry->path(), ignored);
  }
}

}  // namespace tintra
