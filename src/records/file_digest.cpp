/*
 * Streams a file through an OpenSSL SHA-256 context in 64 KiB chunks while counting its bytes. It
 * returns the path, size and lower-case hex digest, or a message when the file cannot be opened or
 * read or the digest cannot start. The context is freed by its unique_ptr on every return.
 */
#include "records/file_digest.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace tintra {

std::variant<RecordedFile, std::string> DigestFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read " + file.string() + " to record it";
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
    return std::string("cannot start a SHA-256 digest");
  RecordedFile recorded{file.string(), {}, 0};
  std::array<char, 1 << 16> buffer{};
  while (in) {
    in.read(buffer.data(), buffer.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    // The last short read sets the fail bit, yet gcount still reports its bytes, so they are
    // digested before the loop stops. Only bad() then marks a real read error.
    if (got == 0) break;
    EVP_DigestUpdate(context.get(), buffer.data(), got);
    recorded.size += got;
  }
  if (in.bad()) return "cannot read " + file.string() + " to record it";
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest.data(), &length);
  for (unsigned int i = 0; i < length; ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", digest[i]);
    recorded.sha256 += hex;
  }
  return recorded;
}

}  // namespace tintra
