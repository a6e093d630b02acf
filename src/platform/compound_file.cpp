/*
 * Opens a compound file held in memory and hands out the streams listed directly under its root.
 * The constructor checks the header, then loads the sector table, the directory and the mini
 * stream, in that order, because each step follows chains or entries loaded by the one before. A
 * lookup finds the directory entry by name and follows its chain: through the sector table for
 * large streams, through the mini table for small ones. The bytes are viewed, not owned, so they
 * must outlive the object. Broken structure throws FileStructureError.
 */
#include "platform/compound_file.h"

#include <cstring>

#include "platform/file_structure_error.h"

namespace vlrs {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

std::uint16_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Does no bounds check: the caller makes sure that four bytes exist at `at`.
std::uint32_t U32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

[[noreturn]] void Damaged(const char* what) {
  throw FileStructureError(std::string("the file is damaged (") + what + ")");
}

char16_t FoldAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool SameName(const std::u16string& stored, std::string_view wanted) {
  if (stored.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into a
    // different character.
    if (FoldAscii(stored[i]) != FoldAscii(static_cast<char16_t>(static_cast<unsigned char>(wanted[i])))) {
      return false;
    }
  }
  return true;
}

}  // namespace

CompoundFile::CompoundFile(std::string_view bytes) : bytes_(bytes) {
  // The size test comes first so that the signature and the fixed header fields can be read
  // without further checks.
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
    throw FileStructureError("it is not an Excel 97-2003 workbook");
  }
  const std::uint16_t sectorShift = U16(bytes, 0x1E);
  const std::uint16_t miniShift = U16(bytes, 0x20);
  if (sectorShift != 9 && sectorShift != 12) Damaged("its header gives a sector size no program writes");
  if (miniShift != 6) Damaged("its header gives a mini sector size no program writes");
  // The shifts are exponents: 9 gives 512-byte sectors, 12 gives 4096, and the mini shift of 6
  // gives 64.
  sectorSize_ = 1u << sectorShift;
  miniSectorSize_ = 1u << miniShift;
  miniCutoff_ = U32(bytes, 0x38);
  if (miniCutoff_ != 4096) Damaged("its header gives a mini stream cutoff no program writes");

  readFat(U32(bytes, 0x2C), U32(bytes, 0x44), U32(bytes, 0x48));
  readDirectory(U32(bytes, 0x30));

  const std::uint32_t miniFatStart = U32(bytes, 0x3C);
  const std::uint32_t miniFatSectors = U32(bytes, 0x40);
  if (miniFatStart != kEndOfChain && miniFatStart != kNoStream && miniFatSectors > 0) {
    // The mini table itself lies in ordinary sectors, so its chain runs through fat_.
    for (const std::uint32_t s : chain(miniFatStart, fat_, miniFatSectors, sectorCount())) {
      const std::string_view data = sector(s);
      for (std::size_t at = 0; at + 4 <= data.size(); at += 4) miniFat_.push_back(U32(data, at));
    }
  }
  const Entry& root = entries_.front();
  // The root entry's start and size describe the mini stream, the container from which
  // readMiniChain cuts small streams.
  if (root.size > 0 && !miniFat_.empty()) miniStream_ = readChain(root.start, root.size);
}

std::uint32_t CompoundFile::sectorCount() const {
  // A last sector cut short still counts; reading past its end is caught where a stream is read.
  return static_cast<std::uint32_t>((bytes_.size() - 1) / sectorSize_);
}

std::string_view CompoundFile::sector(std::uint32_t index) const {
  if (index >= sectorCount()) Damaged("a sector lies beyond the end of the file");
  // Sector 0 starts right after the header's slot, so index 2 with 512-byte sectors is at byte
  // 1536. The view is shorter than a sector when the file ends inside it.
  const std::size_t at = (static_cast<std::size_t>(index) + 1) * sectorSize_;
  return bytes_.substr(at, sectorSize_);
}

std::vector<std::uint32_t> CompoundFile::chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                               std::uint32_t limit, std::uint64_t sectors) const {
  // A sector met twice means the chain runs in a loop.
  std::vector<std::uint32_t> out;
  std::vector<bool> seen(table.size(), false);
  std::uint32_t s = start;
  // Stops at `limit` even if the chain goes on, and returns fewer sectors if it ends early;
  // callers that need a full count compare sizes afterwards.
  while (s != kEndOfChain && out.size() < limit) {
    if (s >= table.size()) Damaged("a chain of its sectors points outside the sector table");
    if (s >= sectors) Damaged("a sector lies beyond the end of the file");
    if (seen[s]) Damaged("a chain of its sectors runs in a loop");
    seen[s] = true;
    out.push_back(s);
    s = table[s];
  }
  return out;
}

void CompoundFile::readFat(std::uint32_t fatSectors, std::uint32_t firstDifat, std::uint32_t difatSectors) {
  const std::uint32_t perSector = sectorSize_ / 4;
  // This bound also limits the memory reserved below, as the table cannot then outgrow the file.
  if (fatSectors == 0 || fatSectors > sectorCount()) Damaged("its sector table is larger than the file");
  std::vector<std::uint32_t> fatList;
  // The 109 header slots starting at 0x4C end exactly at byte 512, the header size already
  // checked.
  for (std::size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i) {
    fatList.push_back(U32(bytes_, 0x4C + 4 * i));
  }
  std::uint32_t next = firstDifat;
  std::uint32_t seen = 0;
  while (fatList.size() < fatSectors) {
    if (next == kEndOfChain || next == kNoStream) Damaged("its sector table ends before its declared size");
    // The steps are counted against both the declared number and the file's own sector count, so a
    // list that links back to itself ends here.
    if (++seen > difatSectors || seen > sectorCount()) Damaged("a chain of its sectors runs in a loop");
    const std::string_view data = sector(next);
    if (data.size() < sectorSize_) Damaged("a sector lies beyond the end of the file");
    // The last four bytes of the sector link to the next one, leaving 127 entries in 512 bytes. A
    // table of 300 sectors takes 109 from the header, 127 from the first list sector and 64 from
    // the second.
    for (std::uint32_t i = 0; i + 1 < perSector && fatList.size() < fatSectors; ++i) {
      fatList.push_back(U32(data, 4 * i));
    }
    next = U32(data, sectorSize_ - 4);
  }
  fat_.reserve(static_cast<std::size_t>(fatSectors) * perSector);
  for (const std::uint32_t s : fatList) {
    const std::string_view data = sector(s);
    // U32 does not check its range, so a sector cut short must be refused before its entries are
    // read.
    if (data.size() < sectorSize_) Damaged("a sector lies beyond the end of the file");
    for (std::uint32_t i = 0; i < perSector; ++i) fat_.push_back(U32(data, 4 * i));
  }
}

void CompoundFile::readDirectory(std::uint32_t firstSector) {
  // kNoStream serves here as a limit too large to reach; the directory's length is not known
  // beforehand, and the loop check in chain() bounds the walk.
  for (const std::uint32_t s : chain(firstSector, fat_, kNoStream, sectorCount())) {
    const std::string_view data = sector(s);
    for (std::size_t at = 0; at + kEntrySize <= data.size(); at += kEntrySize) {
      Entry e;
      const std::uint16_t nameBytes = U16(data, at + 0x40);
      // The byte count includes a closing zero character: 18 bytes give 18 / 2 - 1 = 8 characters.
      // A count outside 2 to 64 leaves the name empty.
      const std::size_t chars = nameBytes >= 2 && nameBytes <= 64 ? nameBytes / 2 - 1 : 0;
      for (std::size_t i = 0; i < chars; ++i) e.name.push_back(static_cast<char16_t>(U16(data, at + 2 * i)));
      e.type = static_cast<std::uint8_t>(data[at + 0x42]);
      e.left = U32(data, at + 0x44);
      e.right = U32(data, at + 0x48);
      e.child = U32(data, at + 0x4C);
      e.start = U32(data, at + 0x74);
      e.size = U32(data, at + 0x78);
      // The upper half of the size is read only with 4096-byte sectors; with 512-byte ones it is
      // ignored.
      if (sectorSize_ == 4096) e.size |= static_cast<std::uint64_t>(U32(data, at + 0x7C)) << 32;
      // Entries are stored whatever their type, because the links between them are positions in
      // this list.
      entries_.push_back(std::move(e));
    }
  }
  // The constructor and findRootEntry take entry 0 as the root without checking again.
  if (entries_.empty() || entries_.front().type != 5) Damaged("its directory has no root entry");
}

const CompoundFile::Entry* CompoundFile::findRootEntry(std::string_view name) const {
  // The root's children form a tree through their left and right links; a link seen twice is a
  // loop a hostile file would make us walk for ever.
  std::vector<bool> seen(entries_.size(), false);
  std::vector<std::uint32_t> pending{entries_.front().child};
  const Entry* found = nullptr;
  while (!pending.empty()) {
    const std::uint32_t id = pending.back();
    pending.pop_back();
    if (id == kNoStream) continue;
    if (id >= entries_.size()) Damaged("its directory points outside itself");
    if (seen[id] || id == 0) Damaged("its directory runs in a loop");
    seen[id] = true;
    const Entry& e = entries_[id];
    // The walk continues after a match, so a damaged tree is refused whichever name is asked for.
    // It does not rely on names being sorted.
    if (found == nullptr && (e.type == 1 || e.type == 2) && SameName(e.name, name)) found = &e;
    pending.push_back(e.left);
    pending.push_back(e.right);
  }
  return found;
}

bool CompoundFile::hasRootEntry(std::string_view name) const {
  return findRootEntry(name) != nullptr;
}

std::optional<std::string> CompoundFile::rootStream(std::string_view name) const {
  std::string copy;
  const std::optional<std::string_view> stream = rootStream(name, copy);
  if (!stream) return std::nullopt;
  // Equal pointers mean the data was assembled in `copy`, which can be returned directly;
  // otherwise the view lies in the file's bytes and has to be copied.
  if (stream->data() == copy.data()) return copy;
  return std::string(*stream);
}

std::optional<std::string_view> CompoundFile::rootStream(std::string_view name, std::string& copy) const {
  const Entry* e = findRootEntry(name);
  if (e == nullptr || e->type != 2) return std::nullopt;
  if (e->size > bytes_.size()) Damaged("a stream declares more bytes than the file holds");
  // The result views the file's bytes when the sectors are adjacent, else `copy`, which must then
  // stay alive and unchanged as long as the view is used.
  if (e->size >= miniCutoff_) {
    if (const auto inPlace = chainInPlace(e->start, e->size)) return inPlace;
  }
  copy = e->size < miniCutoff_ ? readMiniChain(e->start, e->size) : readChain(e->start, e->size);
  return std::string_view(copy);
}

std::optional<std::string_view> CompoundFile::chainInPlace(std::uint32_t start, std::uint64_t size) const {
  // The same walk as a copy takes, so a damaged chain is refused alike.
  const auto needed = static_cast<std::uint32_t>((size + sectorSize_ - 1) / sectorSize_);
  const std::vector<std::uint32_t> sectors = chain(start, fat_, needed, sectorCount());
  if (sectors.size() < needed) return std::nullopt;
  for (std::size_t i = 1; i < sectors.size(); ++i) {
    // One gap, such as sectors 7, 8, 12, rules out a single view and leaves the work to readChain.
    if (sectors[i] != sectors[i - 1] + 1) return std::nullopt;
  }
  const std::size_t at = (static_cast<std::size_t>(start) + 1) * sectorSize_;
  if (bytes_.size() - at < size) return std::nullopt;  // a file cut short: the copy tells why
  return bytes_.substr(at, static_cast<std::size_t>(size));
}

std::string CompoundFile::readChain(std::uint32_t start, std::uint64_t size) const {
  if (size > bytes_.size()) Damaged("a stream declares more bytes than the file holds");
  const auto needed = static_cast<std::uint32_t>((size + sectorSize_ - 1) / sectorSize_);
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  for (const std::uint32_t s : chain(start, fat_, needed, sectorCount())) out.append(sector(s));
  // Catches a chain that ended early as well as a last sector cut short by the end of the file.
  if (out.size() < size) Damaged("a stream declares more bytes than its sectors hold");
  out.resize(static_cast<std::size_t>(size));
  return out;
}

std::string CompoundFile::readMiniChain(std::uint32_t start, std::uint64_t size) const {
  // 100 bytes need 2 mini sectors, giving 128 bytes that are trimmed to 100 at the end. For size 0
  // the limit is 0, so `start` is not looked at.
  const auto needed = static_cast<std::uint32_t>((size + miniSectorSize_ - 1) / miniSectorSize_);
  std::string out;
  out.reserve(static_cast<std::size_t>(size));
  for (const std::uint32_t s : chain(start, miniFat_, needed, miniStream_.size() / miniSectorSize_)) {
    const std::size_t at = static_cast<std::size_t>(s) * miniSectorSize_;
    if (at >= miniStream_.size()) Damaged("a sector lies beyond the end of the file");
    out.append(std::string_view(miniStream_).substr(at, miniSectorSize_));
  }
  if (out.size() < size) Damaged("a stream declares more bytes than its sectors hold");
  out.resize(static_cast<std::size_t>(size));
  return out;
}

}  // namespace vlrs
