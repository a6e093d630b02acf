/*
 * Stores cells sparsely: rows fall into groups of kGroupRows, a group keeps its blocks sorted by
 * column, and a block marks with one bit per row which cells exist and which have a formula, bold
 * or italic. A value is a kind and a 64-bit payload, either the value itself or a reference into
 * the text pages, the shared strings or the spilled map. Writers take a cell from slot, fill it
 * in, and call dropIfBare last unless the cell surely holds a value, since that call may free the
 * block. Readers go through findBlock, and load hands out copies.
 */
#include "host/cell_store.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vlrs {

namespace {

// The column takes the low 16 bits, so it must stay below 65536 or two cells would share a key.
// Row 2, column 3 gives 2 * 65536 + 3 = 131075.
std::uint64_t Key(int row, int column) {
  return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(column);
}

std::uint16_t Bit(int r) {
  return static_cast<std::uint16_t>(1u << r);
}

// A date in 56 bits: year 16, then month, day, hour, minute and second 8 each. Nothing for a date
// whose fields do not fit, which then spills.
std::optional<std::uint64_t> PackDate(const LocalDateTime& t) {
  const auto fits = [](int v, int max) { return v >= 0 && v <= max; };
  if (!fits(t.year, 0xFFFF) || !fits(t.month, 0xFF) || !fits(t.day, 0xFF) || !fits(t.hour, 0xFF) ||
      !fits(t.minute, 0xFF) || !fits(t.second, 0xFF)) {
    return std::nullopt;
  }
  return (static_cast<std::uint64_t>(t.year) << 40) | (static_cast<std::uint64_t>(t.month) << 32) |
         (static_cast<std::uint64_t>(t.day) << 24) | (static_cast<std::uint64_t>(t.hour) << 16) |
         (static_cast<std::uint64_t>(t.minute) << 8) | static_cast<std::uint64_t>(t.second);
}

// A number that is a whole 32-bit integer, as the 32 bits of its two's complement; not -0.
std::optional<std::uint64_t> WholeNumber(double d) {
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) return std::nullopt;  // NaN too
  const auto i = static_cast<std::int32_t>(d);
  if (static_cast<double>(i) != d || (i == 0 && std::signbit(d))) return std::nullopt;
  // Going through 32 unsigned bits stops the sign from spreading into the upper half: -1 becomes
  // 0xFFFFFFFF, so a whole number always fits a narrow row.
  return static_cast<std::uint32_t>(i);
}

// Exact inverse of PackDate; the shifts and masks of the two must change together.
LocalDateTime UnpackDate(std::uint64_t p) {
  const auto field = [p](int shift, std::uint64_t mask) { return static_cast<int>((p >> shift) & mask); };
  return LocalDateTime{field(40, 0xFFFF), field(32, 0xFF), field(24, 0xFF),
                       field(16, 0xFF),   field(8, 0xFF),  field(0, 0xFF)};
}

}  // namespace

// Append-only pages of characters. A text is referred to by one 64-bit word: page (24 bits), offset
// in the page (20 bits) and length (20 bits). Pages start small, so a sheet with a few texts stays
// small, and grow to 1 MiB. Overwritten texts are counted as dead and squeezed out by the store
// once they outweigh the live ones.
class CellStore::TextPages {
 public:
  static constexpr std::size_t kMaxPageBytes = std::size_t{1} << 20;
  static constexpr std::size_t kFirstPageBytes = 4096;
  // Longer texts spill, so a page never wastes more than an eighth of itself.
  static constexpr std::size_t kMaxText = kMaxPageBytes / 8;

  // Returns the reference under which get finds the text. The caller keeps to kMaxText, which
  // holds the length within its 20 bits. A text that does not fit the current page starts a new
  // one, and the rest of the old page stays unused.
  std::uint64_t add(std::string_view s) {
    if (s.empty()) return 0;
    if (pages_.empty() || used_ + s.size() > pageBytes_) {
      // Page sizes double from 4096 up to the maximum. A first text of 5000 bytes makes the first
      // page 8192 bytes.
      pageBytes_ = pages_.empty() ? kFirstPageBytes : std::min(pageBytes_ * 2, kMaxPageBytes);
      while (pageBytes_ < s.size()) pageBytes_ *= 2;  // never beyond kMaxPageBytes: s is at most kMaxText
      pages_.push_back(std::make_unique_for_overwrite<char[]>(pageBytes_));
      used_ = 0;
    }
    // Built before used_ moves on, as the offset is where the text starts. Five bytes at offset
    // 100 of page 2 give (2 << 40) | (100 << 20) | 5.
    const std::uint64_t ref = (static_cast<std::uint64_t>(pages_.size() - 1) << 40) |
                              (static_cast<std::uint64_t>(used_) << 20) | s.size();
    std::memcpy(pages_.back().get() + used_, s.data(), s.size());
    used_ += s.size();
    live_ += s.size();
    return ref;
  }

  std::string_view get(std::uint64_t ref) const {
    const std::size_t size = ref & 0xFFFFF;
    // Length 0 is the empty text that add returned as 0; no page need exist for it.
    if (size == 0) return {};
    return {pages_[ref >> 40].get() + ((ref >> 20) & 0xFFFFF), size};
  }

  // Only moves the bytes from live to dead; the text stays in its page. It must be called once per
  // dropped reference, or the counts that wasteful compares go wrong.
  void forget(std::uint64_t ref) {
    const std::size_t size = ref & 0xFFFFF;
    live_ -= size;
    dead_ += size;
  }

  // Needs more than 1 MiB of dead text as well as more dead than live, so a small store is not
  // compacted over and over.
  bool wasteful() const { return dead_ > kMaxPageBytes && dead_ > live_; }

 private:
  std::vector<std::unique_ptr<char[]>> pages_;
  std::size_t pageBytes_ = 0;
  std::size_t used_ = 0;
  std::size_t live_ = 0;
  std::size_t dead_ = 0;
};

CellStore::CellStore()
    : texts_(std::make_unique<TextPages>()),
      rows_(std::make_unique<RowsPool<Rows>>()),
      narrowRows_(std::make_unique<RowsPool<NarrowRows>>()) {}
CellStore::~CellStore() = default;
CellStore::CellStore(CellStore&&) noexcept = default;
CellStore& CellStore::operator=(CellStore&&) noexcept = default;

// Finds the block only if the cell itself exists, so callers need not test the present bit again.
// Rows count from 1.
const CellStore::Block* CellStore::findBlock(int row, int column) const {
  const auto g = static_cast<std::size_t>((row - 1) / kGroupRows);
  if (g >= groups_.size()) return nullptr;
  const auto& blocks = groups_[g];
  const auto it = std::lower_bound(blocks.begin(), blocks.end(), column,
                                   [](const Block& b, int c) { return b.column < c; });
  if (it == blocks.end() || it->column != column || !(it->present & Bit((row - 1) % kGroupRows))) {
    return nullptr;
  }
  return &*it;
}

// Rows of blocks with more than one cell, in chunks (no allocation per block, no copy as it grows);
// a block's rows are known by their index and go back to the free list with the block.
template <typename R>
class CellStore::RowsPool {
 public:
  static constexpr std::size_t kChunk = 1024;

  // Hands out a cleared row set, a returned one first. Chunks stay where they are when another is
  // added, so references to rows survive a take.
  std::uint32_t take() {
    if (!free_.empty()) {
      const std::uint32_t i = free_.back();
      free_.pop_back();
      return i;
    }
    if (used_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<R[]>(kChunk));
    return static_cast<std::uint32_t>(used_++);
  }
  // Clearing here also frees the formats array, and lets take reuse the entry without resetting
  // it.
  void give(std::uint64_t i) {
    (*this)[i] = R{};
    free_.push_back(static_cast<std::uint32_t>(i));
  }
  R& operator[](std::uint64_t i) { return chunks_[i / kChunk][i % kChunk]; }
  const R& operator[](std::uint64_t i) const { return chunks_[i / kChunk][i % kChunk]; }

 private:
  std::vector<std::unique_ptr<R[]>> chunks_;
  std::vector<std::uint32_t> free_;
  std::size_t used_ = 0;
};

namespace {

// Tells whether a payload fits the 32-bit rows. Whole numbers, booleans and shared string indexes
// do, and so do references to texts that start below offset 4096 of page 0. A date with a year
// above 0 does not.
constexpr bool Narrow(std::uint64_t payload) {
  return payload <= 0xFFFFFFFFu;
}

}  // namespace

// While a block is not pooled, loneRow is the row of its one cell and the answer is that cell's
// kind whatever r is. So r must be a present row, or one that slot has just prepared.
CellStore::Kind CellStore::kindAt(const Block& b, int r) const {
  const auto i = static_cast<std::size_t>(r);
  if (b.loneRow == kPooled) return (*rows_)[b.lone].kinds[i];
  if (b.loneRow == kPooledNarrow) return (*narrowRows_)[b.lone].kinds[i];
  return b.loneKind;
}

// For a pooled block, lone is an index into the pool and not a payload, so read payloads through
// here.
std::uint64_t CellStore::payloadAt(const Block& b, int r) const {
  const auto i = static_cast<std::size_t>(r);
  if (b.loneRow == kPooled) return (*rows_)[b.lone].payload[i];
  if (b.loneRow == kPooledNarrow) return (*narrowRows_)[b.lone].payload[i];
  return b.lone;
}

void CellStore::setCell(Block& b, int r, Kind kind, std::uint64_t payload) {
  const auto i = static_cast<std::size_t>(r);
  // Must come first, because widen changes loneRow and with it the branch taken below. A block
  // never goes back from wide to narrow rows.
  if (b.loneRow == kPooledNarrow && !Narrow(payload)) widen(b);
  if (b.loneRow == kPooled) {
    (*rows_)[b.lone].kinds[i] = kind;
    (*rows_)[b.lone].payload[i] = payload;
  } else if (b.loneRow == kPooledNarrow) {
    (*narrowRows_)[b.lone].kinds[i] = kind;
    (*narrowRows_)[b.lone].payload[i] = static_cast<std::uint32_t>(payload);
  } else {
    b.loneKind = kind;
    b.lone = payload;
  }
}

// There are two ways to have no array: a null result means that the block is not pooled, and a
// pointer to an empty unique_ptr means that its rows share b.format.
std::unique_ptr<std::array<std::uint32_t, CellStore::kGroupRows>>* CellStore::formatsOf(Block& b) {
  if (b.loneRow == kPooled) return &(*rows_)[b.lone].formats;
  if (b.loneRow == kPooledNarrow) return &(*narrowRows_)[b.lone].formats;
  return nullptr;
}

const std::array<std::uint32_t, CellStore::kGroupRows>* CellStore::formatsOf(const Block& b) const {
  if (b.loneRow == kPooled) return (*rows_)[b.lone].formats.get();
  if (b.loneRow == kPooledNarrow) return (*narrowRows_)[b.lone].formats.get();
  return nullptr;
}

std::uint32_t CellStore::formatAt(const Block& b, int r) const {
  const auto* formats = formatsOf(b);
  return formats ? (*formats)[static_cast<std::size_t>(r)] : b.format;
}

// Keeps a single format per block for as long as its cells agree. If the block has format 5 and
// one row gets 7, an array is filled with 5 and only that row is set to 7; from then on the array
// counts and b.format is no longer read.
void CellStore::setFormatAt(Block& b, int r, std::uint32_t format) {
  auto* formats = formatsOf(b);  // null for a block that holds its one cell itself
  if (formats != nullptr && *formats) {
    (**formats)[static_cast<std::size_t>(r)] = format;
    return;
  }
  if (b.format == format) return;  // the common case: a column of one format
  if ((b.present & ~Bit(r)) == 0) {
    b.format = format;  // the block's only cell
    return;
  }
  if (formats == nullptr) {
    // The array lives in the pooled rows, so the block has to move there first; the pointer is
    // then fetched again.
    pool(b);
    formats = formatsOf(b);
  }
  *formats = std::make_unique<std::array<std::uint32_t, kGroupRows>>();
  (*formats)->fill(b.format);
  (**formats)[static_cast<std::size_t>(r)] = format;
}

// Moves a block from holding its one cell itself to pooled rows, so that it can take a second
// cell. The value is copied out before lone is overwritten with the pool index.
void CellStore::pool(Block& b) {
  const bool narrow = b.present == 0 || Narrow(b.lone);
  const std::uint32_t i = narrow ? narrowRows_->take() : rows_->take();
  if (b.present != 0) {
    if (narrow) {
      (*narrowRows_)[i].kinds[b.loneRow] = b.loneKind;
      (*narrowRows_)[i].payload[b.loneRow] = static_cast<std::uint32_t>(b.lone);
    } else {
      (*rows_)[i].kinds[b.loneRow] = b.loneKind;
      (*rows_)[i].payload[b.loneRow] = b.lone;
    }
  }
  b.loneRow = narrow ? kPooledNarrow : kPooled;
  b.loneKind = Kind::Empty;
  b.lone = i;
}

// Swaps 32-bit rows for 64-bit ones, taking kinds, payloads and formats along. The narrow rows go
// back last, since give clears what is being copied from.
void CellStore::widen(Block& b) {
  NarrowRows& from = (*narrowRows_)[b.lone];
  const std::uint32_t i = rows_->take();
  Rows& to = (*rows_)[i];
  to.kinds = from.kinds;
  std::copy(from.payload.begin(), from.payload.end(), to.payload.begin());
  to.formats = std::move(from.formats);
  narrowRows_->give(b.lone);
  b.loneRow = kPooled;
  b.lone = i;
}

// Later blocks of the group move down by one, so a reference to this block or to any after it must
// not be used afterwards.
void CellStore::erase(std::vector<Block>& blocks, Block& b) {
  if (b.loneRow == kPooled) rows_->give(b.lone);
  if (b.loneRow == kPooledNarrow) narrowRows_->give(b.lone);
  blocks.erase(blocks.begin() + (&b - blocks.data()));
}

// Finds or creates the cell and says in the result whether it is new. newFormat is applied to a
// new cell only; for an existing one the caller sets the format. The block pointer holds until the
// group's next insertion or erasure.
CellStore::Where CellStore::slot(int row, int column, std::uint32_t newFormat) {
  const auto g = static_cast<std::size_t>((row - 1) / kGroupRows);
  const int r = (row - 1) % kGroupRows;
  if (g >= groups_.size()) groups_.resize(g + 1);
  auto& blocks = groups_[g];
  Block* b = nullptr;
  // Files and engines write left to right and top down: appending is the common case, and a new
  // group usually has the columns of the one above it. Within a group, the next row walks the same
  // blocks again, so the block after the last one used (or the first) is usually the one.
  const auto hinted = [&](std::size_t i) { return i < blocks.size() && blocks[i].column == column; };
  if (g == hintGroup_ && hinted(hintBlock_ + 1)) {
    b = &blocks[++hintBlock_];
  } else if (g == hintGroup_ && hinted(0)) {
    b = &blocks[hintBlock_ = 0];
  } else if (blocks.empty() || blocks.back().column < column) {
    // Reserving as many blocks as the group above has avoids repeated growth when the columns are
    // the same.
    if (blocks.empty() && g > 0) blocks.reserve(groups_[g - 1].size());
    b = &blocks.emplace_back();
    b->column = static_cast<std::uint16_t>(column);
  } else {
    auto it = std::lower_bound(blocks.begin(), blocks.end(), column,
                               [](const Block& x, int c) { return x.column < c; });
    if (it == blocks.end() || it->column != column) {
      // Inserting at the lower bound keeps the columns sorted and unique, which the binary
      // searches and rowSpan depend on.
      it = blocks.insert(it, Block{});
      it->column = static_cast<std::uint16_t>(column);
    }
    b = &*it;
  }
  hintGroup_ = g;
  hintBlock_ = static_cast<std::size_t>(b - blocks.data());
  if (b->present & Bit(r)) return {b, r, false};
  // A row without a cell already holds an empty value: release() empties a value before its cell
  // can be dropped, and pools hand out cleared rows.
  const bool pooled = b->loneRow == kPooled || b->loneRow == kPooledNarrow;
  // A new block keeps its first cell in itself and takes no pool rows; the second cell to arrive
  // triggers pool below.
  if (b->present == 0 && !pooled) {
    b->loneRow = static_cast<std::uint8_t>(r);
    b->loneKind = Kind::Empty;
    b->lone = 0;
  } else if (!pooled) {
    pool(*b);
  }
  setFormatAt(*b, r, newFormat);
  b->present |= Bit(r);
  ++cellCount_;
  return {b, r, true};
}

// Removes a cell that has no value, formula, bold, italic or format, so that has and rowSpan do
// not report it. If it was the last one in the block, the block goes too, and w is dead after
// that.
void CellStore::dropIfBare(int row, Where w) {
  Block& b = *w.block;
  const std::uint16_t bit = Bit(w.r);
  if (kindAt(b, w.r) != Kind::Empty || (b.formula & bit) || (b.bold & bit) || (b.italic & bit) ||
      formatAt(b, w.r) != 0) {
    return;
  }
  b.present = static_cast<std::uint16_t>(b.present & ~bit);
  --cellCount_;
  if (b.present != 0) return;
  auto& blocks = groups_[static_cast<std::size_t>((row - 1) / kGroupRows)];
  erase(blocks, b);
  // Swapping with an empty vector frees the memory. The group itself stays, as its index stands
  // for its rows.
  if (blocks.empty()) std::vector<Block>().swap(blocks);
}

// Gives up what the old value holds outside the block. This has to happen before the payload is
// overwritten, as forget needs the old reference; a shared string needs nothing but the reset.
void CellStore::release(Block& b, int r, int row, int column) {
  switch (kindAt(b, r)) {
    case Kind::Text:
    case Kind::Error:
      texts_->forget(payloadAt(b, r));
      break;
    case Kind::Spilled:
      spilled_.erase(Key(row, column));
      break;
    default:
      break;
  }
  setCell(b, r, Kind::Empty, 0);
}

// Replaces the value and leaves formula and look alone. With fresh set, the cell must be newly
// made by slot, since nothing is released then.
void CellStore::store(Block& b, int r, int row, int column, CellValue&& v, bool fresh) {
  // Only a release leaves dead texts behind: squeeze them out before the new value goes in.
  if (!fresh && kindAt(b, r) != Kind::Empty) {
    release(b, r, row, column);
    // The released cell is already Empty here, so compaction does not carry its old text along.
    if (texts_->wasteful()) compactTexts();
  }
  const auto spill = [&] {
    // The payload stays 0, as the value is found again by row and column.
    setCell(b, r, Kind::Spilled, 0);
    spilled_.insert_or_assign(Key(row, column), std::move(v));
  };
  const auto text = [&](Kind textKind, const std::string& s) {
    if (s.size() > TextPages::kMaxText) return spill();
    setCell(b, r, textKind, texts_->add(s));
  };
  switch (v.kind()) {
    // Nothing to write: the release above or slot has already left the cell Empty.
    case CellValue::Kind::Empty:
      break;
    case CellValue::Kind::Number:
      // 5 is kept as Int with payload 5 and fits narrow rows, while 2.5 is kept as its 64 double
      // bits and makes a narrow block widen. Both load as the same kind of number.
      if (const auto whole = WholeNumber(v.number())) {
        setCell(b, r, Kind::Int, *whole);
      } else {
        setCell(b, r, Kind::Number, std::bit_cast<std::uint64_t>(v.number()));
      }
      break;
    case CellValue::Kind::DateTime:
      if (const auto packed = PackDate(v.date())) {
        setCell(b, r, Kind::Date, *packed);
      } else {
        spill();
      }
      break;
    case CellValue::Kind::Boolean:
      setCell(b, r, Kind::Boolean, v.boolean() ? 1 : 0);
      break;
    case CellValue::Kind::Text:
      text(Kind::Text, v.text());
      break;
    case CellValue::Kind::Error:
      text(Kind::Error, v.error().text);
      break;
  }
}

CellValue CellStore::load(const Block& b, int r, int row, int column) const {
  const std::uint64_t p = payloadAt(b, r);
  switch (kindAt(b, r)) {
    case Kind::Empty:
      return {};
    case Kind::Number:
      return CellValue::Number(std::bit_cast<double>(p));
    case Kind::Int:
      // The casts undo WholeNumber step by step: 0xFFFFFFFF becomes -1 and then -1.0. Converting
      // the payload straight to double would give 4294967295.
      return CellValue::Number(static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(p))));
    case Kind::Date:
      return CellValue::Date(UnpackDate(p));
    case Kind::Boolean:
      return CellValue::Boolean(p != 0);
    case Kind::Text:
      return CellValue::Text(std::string(texts_->get(p)));
    case Kind::Error:
      return CellValue::Error(std::string(texts_->get(p)));
    case Kind::Spilled:
      return spilled_.at(Key(row, column));
    case Kind::Shared:
      return CellValue::Text(std::string((*shared_)[p]));
  }
  return {};
}

// Copies the texts still in use to new pages and points their cells at them; the counts start
// again with no dead bytes. Views from an earlier get are invalid afterwards.
void CellStore::compactTexts() {
  auto fresh = std::make_unique<TextPages>();
  for (auto& blocks : groups_) {
    for (Block& b : blocks) {
      for (int r = 0; r < kGroupRows; ++r) {
        if ((b.present & Bit(r)) && (kindAt(b, r) == Kind::Text || kindAt(b, r) == Kind::Error)) {
          // The new reference may be larger than the old one, so it goes through setCell, which
          // widens the block if needed.
          setCell(b, r, kindAt(b, r), fresh->add(texts_->get(payloadAt(b, r))));
        }
      }
    }
  }
  // The old pages must last until here, as get reads from them throughout the loop.
  texts_ = std::move(fresh);
}

// Also true for a cell without a value that has only a formula or a look.
bool CellStore::has(int row, int column) const {
  return findBlock(row, column) != nullptr;
}

CellValue CellStore::value(int row, int column) const {
  const Block* b = findBlock(row, column);
  return b ? load(*b, (row - 1) % kGroupRows, row, column) : CellValue();
}

// Unlike value, this tells a missing cell (nothing) from one that exists with an empty value.
std::optional<CellStore::Held> CellStore::find(int row, int column) const {
  const Block* b = findBlock(row, column);
  if (b == nullptr) return std::nullopt;
  const int r = (row - 1) % kGroupRows;
  return Held{load(*b, r, row, column),
              Look{formatAt(*b, r), (b->bold & Bit(r)) != 0, (b->italic & Bit(r)) != 0}};
}

CellStore::Look CellStore::look(int row, int column) const {
  const Block* b = findBlock(row, column);
  if (b == nullptr) return {};
  const int r = (row - 1) % kGroupRows;
  return Look{formatAt(*b, r), (b->bold & Bit(r)) != 0, (b->italic & Bit(r)) != 0};
}

const std::string* CellStore::formula(int row, int column) const {
  if (formulas_.empty()) return nullptr;  // most sheets: no look-up at all
  const Block* b = findBlock(row, column);
  if (b == nullptr || !(b->formula & Bit((row - 1) % kGroupRows))) return nullptr;
  // The bit and the map entry are changed together in applyFormula, so at() finds the key. The
  // pointer leads into the map and must not be kept past a change of this formula.
  return &formulas_.at(Key(row, column));
}

// A plain value replaces the cell's formula but keeps its look. Setting an empty value on a cell
// without a look removes the cell.
void CellStore::setValue(int row, int column, CellValue v) {
  const Where w = slot(row, column);
  store(*w.block, w.r, row, column, std::move(v));
  applyFormula(*w.block, w.r, row, column, {});
  dropIfBare(row, w);
}

void CellStore::applyFormula(Block& b, int r, int row, int column, std::string formula) {
  const std::uint16_t bit = Bit(r);
  if (formula.empty()) {
    if (b.formula & bit) formulas_.erase(Key(row, column));
    b.formula = static_cast<std::uint16_t>(b.formula & ~bit);
  } else {
    formulas_.insert_or_assign(Key(row, column), std::move(formula));
    b.formula |= bit;
  }
}

void CellStore::applyLook(Block& b, int r, const Look& look) {
  const std::uint16_t bit = Bit(r);
  b.bold = static_cast<std::uint16_t>(look.bold ? (b.bold | bit) : (b.bold & ~bit));
  b.italic = static_cast<std::uint16_t>(look.italic ? (b.italic | bit) : (b.italic & ~bit));
  setFormatAt(b, r, look.format);
}

// Keeps the value as it is; an empty formula removes the one there, and the cell too if nothing
// else is left.
void CellStore::setFormula(int row, int column, std::string formula) {
  const Where w = slot(row, column);
  applyFormula(*w.block, w.r, row, column, std::move(formula));
  dropIfBare(row, w);
}

void CellStore::setLook(int row, int column, const Look& look) {
  const Where w = slot(row, column, look.format);
  applyLook(*w.block, w.r, look);
  dropIfBare(row, w);
}

// Reads the whole look and writes it back with one part changed, so bold and italic survive;
// setBold and setItalic work the same way.
void CellStore::setFormat(int row, int column, std::uint32_t format) {
  Look l = look(row, column);
  l.format = format;
  setLook(row, column, l);
}

void CellStore::setBold(int row, int column, bool bold) {
  Look l = look(row, column);
  l.bold = bold;
  setLook(row, column, l);
}

void CellStore::setItalic(int row, int column, bool italic) {
  Look l = look(row, column);
  l.italic = italic;
  setLook(row, column, l);
}

void CellStore::putShared(int row, int column, std::uint32_t index, std::string_view formula,
                          const Look& look) {
  // Checked before slot is called, so a bad index leaves no half-made cell behind.
  if (!shared_ || index >= shared_->size()) throw std::out_of_range("no such shared string");
  const Where w = slot(row, column, look.format);
  if (!w.fresh) release(*w.block, w.r, row, column);
  setCell(*w.block, w.r, Kind::Shared, index);
  finishPut(row, column, w, formula, look, true);
}

// Shared end of put and putShared, run once the value is stored. For a fresh cell slot has already
// set the format, and its bold and italic bits are clear, so only set ones need writing.
void CellStore::finishPut(int row, int column, Where w, std::string_view formula, const Look& look,
                          bool holdsValue) {
  Block& b = *w.block;
  const std::uint16_t bit = Bit(w.r);
  if (!formula.empty() || (b.formula & bit)) applyFormula(b, w.r, row, column, std::string(formula));
  if (!w.fresh) {
    applyLook(b, w.r, look);
  } else if (look.bold || look.italic) {
    b.bold = static_cast<std::uint16_t>(look.bold ? (b.bold | bit) : b.bold);
    b.italic = static_cast<std::uint16_t>(look.italic ? (b.italic | bit) : b.italic);
  }
  // Comes last, because the test needs the final formula and look and may free the block b refers
  // to.
  if (!holdsValue) dropIfBare(row, w);
}

// Shared cells hold an index into the current table, so each is turned into a text of its own
// before the table is replaced; otherwise the index would pick a string from the new one.
void CellStore::useSharedStrings(std::shared_ptr<const SharedStringTable> table) {
  if (table == shared_) return;
  if (shared_) {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      for (Block& b : groups_[g]) {
        for (int r = 0; r < kGroupRows; ++r) {
          if (!(b.present & Bit(r)) || kindAt(b, r) != Kind::Shared) continue;
          // Inverse of the split in slot: the first row of group 0 is row 1.
          const int row = static_cast<int>(g) * kGroupRows + r + 1;
          store(b, r, row, b.column, CellValue::Text(std::string((*shared_)[payloadAt(b, r)])));
        }
      }
    }
  }
  shared_ = std::move(table);
}

void CellStore::put(int row, int column, CellValue&& v, std::string_view formula, const Look& look) {
  const Where w = slot(row, column, look.format);
  // Must be read before v is moved from in the next line.
  const bool holdsValue = !v.isEmpty();
  store(*w.block, w.r, row, column, std::move(v), w.fresh);
  finishPut(row, column, w, formula, look, holdsValue);
}

// First and last column with a cell in this row, or nothing. Blocks are sorted by column, so the
// first hit is the lowest and the last hit the highest: cells in columns 2, 5 and 9 give {2, 9}.
std::optional<std::pair<int, int>> CellStore::rowSpan(int row) const {
  const auto g = static_cast<std::size_t>((row - 1) / kGroupRows);
  if (g >= groups_.size()) return std::nullopt;
  const std::uint16_t bit = Bit((row - 1) % kGroupRows);
  std::optional<std::pair<int, int>> span;
  for (const Block& b : groups_[g]) {
    if (!(b.present & bit)) continue;
    if (!span) span = std::pair<int, int>{b.column, b.column};
    span->second = b.column;
  }
  return span;
}

// Blocks refer to pools, texts and maps by index or key, so all of them are emptied together. The
// hints may stay, since slot checks them before use.
void CellStore::clear() {
  groups_.clear();
  groups_.shrink_to_fit();
  texts_ = std::make_unique<TextPages>();
  rows_ = std::make_unique<RowsPool<Rows>>();
  narrowRows_ = std::make_unique<RowsPool<NarrowRows>>();
  shared_.reset();
  formulas_.clear();
  spilled_.clear();
  cellCount_ = 0;
}

}  // namespace vlrs
