#include "records/written_files.h"

#include <string>

#include "records/record_book.h"

namespace tintra {
namespace {

bool recordsOwn(const std::filesystem::path& name) {
  const std::string text = name.filename().string();
  return text.rfind(kRecordsFileName, 0) == 0 || text == ".tintra.lock";
}

}  // namespace

std::map<std::filesystem::path, FolderSnapshot::Stamp> FolderSnapshot::scan(
    const std::filesystem::path& folder) {
  std::map<std::filesystem::path, Stamp> files;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code statError;
    if (!entry->is_regular_file(statError) || recordsOwn(entry->path())) continue;
    Stamp stamp{entry->file_size(statError), entry->last_write_time(statError)};
    if (!statError) files.emplace(entry->path().filename(), stamp);
  }
  return files;
}

FolderSnapshot FolderSnapshot::Take(const std::filesystem::path& folder) {
  FolderSnapshot snapshot;
  snapshot.folder_ = folder;
  snapshot.files_ = scan(folder);
  return snapshot;
}

std::vector<std::filesystem::path> FolderSnapshot::writtenSince() const {
  std::vector<std::filesystem::path> written;
  if (folder_.empty()) return written;
  for (const auto& [name, stamp] : scan(folder_)) {
    const auto before = files_.find(name);
    if (before == files_.end() || !(before->second == stamp)) written.push_back(folder_ / name);
  }
  return written;
}

}  // namespace tintra
