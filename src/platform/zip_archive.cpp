/*
 * Opens zip-based workbooks through libzip and unpacks their parts with bounds on part count and
 * size. ZipArchive::Open screens the path and container type, then indexes entries by folded name;
 * open() looks a part up there, checks its recorded encryption and size, and hands out a
 * ZipEntryStream that inflates it chunk by chunk. Each class owns a raw libzip handle, and nullptr
 * marks an object that was moved from. A stream reads through its archive's handle, so the archive
 * has to outlive the reading. Problems are thrown with a reason worded for the user.
 */
#include "platform/zip_archive.h"

#include <zip.h>

#include <utility>

#include "platform/workbook_file_error.h"
#include "platform/workbook_file_sniff.h"

namespace vlrs {

namespace {

std::string ZipErrorReason(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
      return "it is not an .xlsx workbook (the file is not a zip archive)";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_SEEK:
      return "the file is damaged or incomplete";
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
      return "the file cannot be opened for reading";
    case ZIP_ER_MEMORY:
      return "there is not enough memory";
    default: {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      // The text is copied because zip_error_fini releases the storage that zip_error_strerror
      // returned.
      std::string text = zip_error_strerror(&error);
      zip_error_fini(&error);
      return "the zip archive cannot be read (" + text + ")";
    }
  }
}

std::string EncryptedReason() {
  return "it is password-protected or encrypted; save it without a password and open it again";
}

}  // namespace

// Strips every leading slash, so "//XL/Styles.xml" becomes "xl/styles.xml". Bytes outside A-Z stay
// as they are, which leaves UTF-8 sequences intact and the result independent of the locale.
// Folding a folded name changes nothing, so open() may pass its folded name to indexOf(), which
// folds again.
std::string FoldPartName(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  std::string out(name);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// ---- ZipEntryStream

ZipEntryStream::ZipEntryStream(std::filesystem::path archive, zip_file* file, std::string name,
                               std::uint64_t limit, std::optional<std::uint64_t> declaredSize)
    : archive_(std::move(archive)),
      file_(file),
      name_(std::move(name)),
      limit_(limit),
      declaredSize_(declaredSize) {}

// Clearing the source's handle keeps its destructor from closing the same zip_file a second time.
ZipEntryStream::ZipEntryStream(ZipEntryStream&& other) noexcept
    : archive_(std::move(other.archive_)),
      file_(std::exchange(other.file_, nullptr)),
      name_(std::move(other.name_)),
      limit_(other.limit_),
      declaredSize_(other.declaredSize_),
      total_(other.total_) {}

ZipEntryStream& ZipEntryStream::operator=(ZipEntryStream&& other) noexcept {
  if (this != &other) {
    // The stream held so far is closed first, or its handle would leak when overwritten.
    if (file_ != nullptr) zip_fclose(file_);
    archive_ = std::move(other.archive_);
    file_ = std::exchange(other.file_, nullptr);
    name_ = std::move(other.name_);
    limit_ = other.limit_;
    declaredSize_ = other.declaredSize_;
    total_ = other.total_;
  }
  return *this;
}

ZipEntryStream::~ZipEntryStream() {
  if (file_ != nullptr) zip_fclose(file_);
}

std::size_t ZipEntryStream::read(char* buffer, std::size_t capacity) {
  if (file_ == nullptr || capacity == 0) return 0;
  // Ask for one byte more than the limit allows, so a part that runs past it is caught here.
  const std::uint64_t left = limit_ - total_;
  // At UINT64_MAX the extra byte would wrap the sum to 0, and a zero-byte request would look like
  // the end of the part. Otherwise, with a limit of 100 and 90 bytes read, room is 11: a part
  // ending at 100 passes, while an 11th byte makes the total 101 and throws below.
  const std::uint64_t room = left == UINT64_MAX ? left : left + 1;
  const std::uint64_t want = capacity < room ? capacity : room;
  const zip_int64_t got = zip_fread(file_, buffer, want);
  if (got < 0) {
    const zip_error_t* error = zip_file_get_error(file_);
    const int code = zip_error_code_zip(error);
    // libzip compares the checksum once it reaches the end of the data, so earlier chunks may
    // already have been handed out when this is thrown. Callers should not treat a part as good
    // until read() has returned 0.
    if (code == ZIP_ER_CRC) {
      throw FileReadError(archive_, "the part " + name_ + " is damaged (checksum mismatch)");
    }
    throw FileReadError(archive_, "the part " + name_ + " is damaged or incomplete");
  }
  total_ += static_cast<std::uint64_t>(got);
  if (total_ > limit_) {
    throw FileReadError(archive_,
                        "the part " + name_ + " unpacks to more than " + GroupedNumber(limit_) + " bytes");
  }
  return static_cast<std::size_t>(got);
}

// ---- ZipArchive

ZipArchive::ZipArchive(std::filesystem::path file, zip* handle, ZipLimits limits)
    : file_(std::move(file)), handle_(handle), limits_(limits) {}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : file_(std::move(other.file_)),
      handle_(std::exchange(other.handle_, nullptr)),
      limits_(other.limits_),
      index_(std::move(other.index_)) {}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) zip_discard(handle_);
    file_ = std::move(other.file_);
    handle_ = std::exchange(other.handle_, nullptr);
    limits_ = other.limits_;
    index_ = std::move(other.index_);
  }
  return *this;
}

ZipArchive::~ZipArchive() {
  // zip_discard closes the archive without writing anything back, which suits a read-only handle.
  if (handle_ != nullptr) zip_discard(handle_);
}

ZipArchive ZipArchive::Open(const std::filesystem::path& file, const ZipLimits& limits) {
  std::error_code ec;
  // The error_code overloads do not throw, so a path that cannot be queried is reported as not
  // found instead of raising a filesystem_error.
  if (!std::filesystem::exists(file, ec)) throw FileNotFoundError(file);
  if (std::filesystem::is_directory(file, ec)) {
    throw FileReadError(file, "it is a folder, not a file");
  }
  // Password-protected .xlsx files and old .xls files share the OLE container, so the encryption
  // info decides which advice the user gets. This comes before zip_open, which could only say that
  // the file is no zip archive.
  if (SniffWorkbookContainer(file) == WorkbookContainer::OleCompound) {
    if (HasOleEncryptionInfo(file)) throw FileReadError(file, EncryptedReason());
    throw FileReadError(file, "it is an Excel 97-2003 workbook; give it the .xls extension");
  }
  int code = 0;
  // ZIP_CHECKCONS asks libzip for stricter consistency checks, so a contradictory archive fails
  // here and not halfway through a part.
  zip* handle = zip_open(file.string().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (handle == nullptr) {
    // A file that starts like a zip but has no readable directory was cut short or damaged.
    if (code == ZIP_ER_NOZIP && SniffWorkbookContainer(file) == WorkbookContainer::Zip) code = ZIP_ER_INCONS;
    throw FileReadError(file, ZipErrorReason(code));
  }
  // From here on the archive object owns the handle, so the throws below release it.
  ZipArchive archive(file, handle, limits);

  const zip_int64_t count = zip_get_num_entries(handle, 0);
  if (count < 0) throw FileReadError(file, "the file is damaged or incomplete");
  // Checked before the reserve below, so an excessive entry count never sizes the index.
  if (static_cast<std::uint64_t>(count) > limits.maxEntries) {
    throw FileReadError(file, "it holds more than " + GroupedNumber(limits.maxEntries) + " parts");
  }
  archive.index_.reserve(static_cast<std::size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(handle, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    // A skipped entry still uses up its number, so the stored values remain libzip's own entry
    // numbers.
    if (name == nullptr) continue;
    // emplace keeps the first entry when names fold alike: with "xl/a.xml" at 3 and "XL/A.xml" at
    // 7, lookups give 3.
    archive.index_.emplace(FoldPartName(name), static_cast<std::uint64_t>(i));
  }
  return archive;
}

std::optional<std::uint64_t> ZipArchive::indexOf(std::string_view partName) const {
  const auto it = index_.find(FoldPartName(partName));
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

bool ZipArchive::contains(std::string_view partName) const {
  return indexOf(partName).has_value();
}

ZipEntryStream ZipArchive::open(std::string_view partName) const {
  const std::string name = FoldPartName(partName);
  const auto index = indexOf(name);
  if (!index) throw FileReadError(file_, "the part " + name + " is missing");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(handle_, *index, 0, &st) != 0) {
    throw FileReadError(file_, "the part " + name + " is damaged");
  }
  // The valid bits tell which fields libzip filled in; a field is consulted only when its bit is
  // set.
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
    throw FileReadError(file_, EncryptedReason());
  }
  // Refuses an oversized part before unpacking any of it. A size declared too small passes here
  // and is caught by the running total in read().
  if ((st.valid & ZIP_STAT_SIZE) != 0 && st.size > limits_.maxEntryBytes) {
    throw FileReadError(file_, "the part " + name + " unpacks to more than " +
                                   GroupedNumber(limits_.maxEntryBytes) + " bytes");
  }
  zip_file* handle = zip_fopen_index(handle_, *index, 0);
  if (handle == nullptr) {
    // No stream exists after a failed open, so the error code is taken from the archive handle.
    const int code = zip_error_code_zip(zip_get_error(handle_));
    if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_WRONGPASSWD) {
      throw FileReadError(file_, EncryptedReason());
    }
    if (code == ZIP_ER_COMPNOTSUPP) {
      throw FileReadError(file_, "the part " + name + " is packed with an unsupported method");
    }
    throw FileReadError(file_, "the part " + name + " is damaged or incomplete");
  }
  const auto declared =
      (st.valid & ZIP_STAT_SIZE) != 0 ? std::optional<std::uint64_t>(st.size) : std::nullopt;
  return ZipEntryStream(file_, handle, name, limits_.maxEntryBytes, declared);
}

// Lists names straight from the archive, not from index_, so the original spelling and entries
// whose names fold alike are kept.
std::vector<std::string> ZipArchive::partNames() const {
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(handle_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(handle_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (name != nullptr) names.emplace_back(name);
  }
  return names;
}

}  // namespace vlrs
