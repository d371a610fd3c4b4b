#include "platform/text_file.h"

#include <fstream>
#include <system_error>

namespace tintra {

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
  if (path.empty()) return false;
  auto aside = path;
  aside += ".new";
  std::error_code error;
  {
    std::ofstream file(aside, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush()) {
      file.close();
      std::filesystem::remove(aside, error);
      return false;
    }
  }
  std::filesystem::rename(aside, path, error);
  if (!error) return true;
  std::filesystem::remove(aside, error);
  return false;
}

}  // namespace tintra
