#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

namespace tintra {
namespace {

constexpr int kTempNameAttempts = 100;

// Creates a file beside `path` that did not exist before (so no other file is ever
// overwritten or followed through a link); returns its descriptor and name, or -1.
int createAside(const std::filesystem::path& path, std::filesystem::path& aside) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    aside = path;
    aside += "." + std::to_string(random() % 1000000000u) + ".tmp";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return ::fsync(fd) == 0;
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

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.empty() || !path.has_filename()) return false;
  std::filesystem::path aside;
  const int fd = createAside(path, aside);
  if (fd < 0) return false;
  const bool written = writeAll(fd, bytes);
  const bool closed = ::close(fd) == 0;
  std::error_code error;
  if (written && closed) {
    std::filesystem::rename(aside, path, error);
    if (!error) return true;
  }
  std::filesystem::remove(aside, error);
  return false;
}

FileBytes ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  if (!file || std::filesystem::is_directory(path, error)) return {};
  std::string bytes;
  char chunk[65536];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > maxBytes) return {FileBytes::Status::TooLarge, {}};
  }
  if (file.bad()) return {};
  return {FileBytes::Status::Read, std::move(bytes)};
}

}  // namespace tintra
