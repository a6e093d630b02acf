#include "platform/workbook_atomic_file.h"

#include <fcntl.h>

#include <random>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/workbook_file_error.h"

namespace vlrs {

namespace {

constexpr std::size_t kTagLength = 8;
constexpr std::size_t kMaxNameBytes = 255;  // of one name in a folder, on the common file systems
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string RandomTag() {
  std::random_device device;
  std::uniform_int_distribution<unsigned> hex(0, 15);
  std::string tag;
  for (std::size_t i = 0; i < kTagLength; ++i) tag.push_back("0123456789abcdef"[hex(device)]);
  return tag;
}

// Flushes what was written to `path` (a file, or on POSIX a folder) to the disk.
bool SyncToDisk(const std::filesystem::path& path, bool folder) {
#ifdef _WIN32
  if (folder) return true;  // a folder's entries need no flush of their own there
  const int fd = ::_open(path.string().c_str(), _O_RDWR | _O_BINARY);
  if (fd < 0) return false;
  const bool ok = ::_commit(fd) == 0;
  ::_close(fd);
  return ok;
#else
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
#endif
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool IsTemporarySaveName(const std::string& name) {
  // "." NAME "." TAG ".tmp", NAME not empty
  const std::size_t tail = 1 + kTagLength + kTemporarySuffix.size();
  if (name.size() < 2 + tail || name.front() != '.') return false;
  if (!name.ends_with(kTemporarySuffix)) return false;
  const std::size_t dot = name.size() - tail;
  if (name[dot] != '.') return false;
  for (std::size_t i = dot + 1; i < dot + 1 + kTagLength; ++i) {
    if (!IsHex(name[i])) return false;
  }
  return true;
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& folder, std::filesystem::file_time_type now) {
  std::error_code ec;
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  std::filesystem::directory_iterator it(where, ec);
  const std::filesystem::directory_iterator end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    if (!it->is_regular_file(entryEc) || !IsTemporarySaveName(it->path().filename().string())) continue;
    const auto written = it->last_write_time(entryEc);
    if (entryEc || now - written < kStaleTemporaryAge) continue;
    std::filesystem::remove(it->path(), entryEc);
  }
}

AtomicFileReplacement::AtomicFileReplacement(std::filesystem::path target) : target_(std::move(target)) {
  std::filesystem::path folder = target_.parent_path();
  RemoveStaleTemporaryFiles(folder, std::filesystem::file_time_type::clock::now());
  // A long target name is cut (at a UTF-8 character's start) so the temporary name still fits.
  std::string base = target_.filename().string();
  const std::size_t room = kMaxNameBytes - (2 + kTagLength + kTemporarySuffix.size());
  if (base.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    base.resize(cut);
  }
  const std::string name = "." + base + "." + RandomTag() + std::string(kTemporarySuffix);
  temporary_ = folder.empty() ? std::filesystem::path(name) : folder / name;
}

AtomicFileReplacement::~AtomicFileReplacement() {
  if (!done_) {
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
  }
}

void AtomicFileReplacement::commit() {
  done_ = true;
  std::error_code ec;
  if (!SyncToDisk(temporary_, false)) {
    std::filesystem::remove(temporary_, ec);
    throw FileSaveError(target_, "the file cannot be written to the disk");
  }
  const auto old = std::filesystem::status(target_, ec);
  if (!ec && std::filesystem::exists(old)) {
    std::filesystem::permissions(temporary_, old.permissions(), ec);
  }
  std::filesystem::rename(temporary_, target_, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    throw FileSaveError(target_, "the file cannot be replaced (" + ec.message() + ")");
  }
  // The file is in place; a folder that cannot be flushed only loses the guarantee against power cuts.
  const std::filesystem::path folder = target_.parent_path();
  SyncToDisk(folder.empty() ? std::filesystem::path(".") : folder, true);
}

}  // namespace vlrs
