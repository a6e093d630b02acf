#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/cell_value.h"
#include "host/shared_string_table.h"

namespace vlrs {

// The cells of one worksheet in a compact layout: rows are grouped by kGroupRows, and within a group
// every column that holds a cell has one block with a kind byte and an 8-byte payload per row (a
// number, a packed date, a boolean, an index into the workbook's shared strings or a reference into
// the sheet's text pages). Texts of their own live in large pages shared by every cell, so a
// million-row sheet costs about ten bytes a cell plus the characters of the texts it does not share,
// with no heap object per cell. Formulas (rare) are kept beside the blocks.
class CellStore {
 public:
  static constexpr int kGroupRows = 16;

  // What a cell holds beside its value.
  struct Look {
    std::uint32_t format = 0;  // the sheet's number format id; 0 = "General"
    bool bold = false;
    bool italic = false;
  };

  CellStore();
  ~CellStore();
  CellStore(CellStore&&) noexcept;
  CellStore& operator=(CellStore&&) noexcept;

  bool has(int row, int column) const;
  // Empty for a cell never written.
  CellValue value(int row, int column) const;
  Look look(int row, int column) const;
  // Nothing when the cell holds no formula.
  const std::string* formula(int row, int column) const;
  // Value and look in one look-up; nothing for a cell never written.
  struct Held {
    CellValue value;
    Look look;
  };
  std::optional<Held> find(int row, int column) const;

  // Every write creates the cell when it is absent; a cell left without value, formula or look is
  // dropped again.
  // A value as typed over the cell: its formula goes, its look stays.
  void setValue(int row, int column, CellValue v);
  void setFormula(int row, int column, std::string formula);  // empty: none
  void setLook(int row, int column, const Look& look);
  void setFormat(int row, int column, std::uint32_t format);
  void setBold(int row, int column, bool bold);
  void setItalic(int row, int column, bool italic);
  // A whole cell at once, the readers' fast path.
  void put(int row, int column, CellValue&& v, std::string_view formula, const Look& look);
  // The same for a cell whose text is string `index` of sharedStrings().
  void putShared(int row, int column, std::uint32_t index, std::string_view formula, const Look& look);

  // The table putShared's indexes refer to; null until one is given. A new table makes the cells
  // that shared the old one keep their texts as their own.
  void useSharedStrings(std::shared_ptr<const SharedStringTable> table);
  const SharedStringTable* sharedStrings() const { return shared_.get(); }

  std::size_t cellCount() const { return cellCount_; }
  void clear();

  // Calls fn(row, column) for every cell, rows top down and columns left to right within a row.
  template <typename Fn>
  void forEach(Fn&& fn) const {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      const auto& blocks = groups_[g];
      if (blocks.empty()) continue;
      for (int r = 0; r < kGroupRows; ++r) {
        const int row = static_cast<int>(g) * kGroupRows + r + 1;
        for (const Block& b : blocks) {
          if (b.present & (1u << r)) fn(row, static_cast<int>(b.column));
        }
      }
    }
  }
  // The first and last filled column of a row, or nothing for an empty row.
  std::optional<std::pair<int, int>> rowSpan(int row) const;
  // One past the last row that may hold cells.
  int rowLimit() const { return static_cast<int>(groups_.size()) * kGroupRows + 1; }

 private:
  // Int: a number that is a whole 32-bit integer, so it fits a narrow payload.
  enum class Kind : std::uint8_t { Empty, Number, Date, Text, Boolean, Error, Spilled, Shared, Int };
  // Block::loneRow of a block whose cells are in a pool: payloads of 64 or of 32 bits.
  static constexpr std::uint8_t kPooled = 0xFF;
  static constexpr std::uint8_t kPooledNarrow = 0xFE;
  // The values of a block that holds more than one cell, kept in one of the store's pools. Most
  // columns hold shared strings, whole numbers or booleans, which need only 32 bits a payload.
  template <typename Payload>
  struct RowsOf {
    std::array<Kind, kGroupRows> kinds{};
    std::array<Payload, kGroupRows> payload{};
    std::unique_ptr<std::array<std::uint32_t, kGroupRows>> formats;  // once the cells' formats differ
  };
  using Rows = RowsOf<std::uint64_t>;
  using NarrowRows = RowsOf<std::uint32_t>;
  struct Block {
    std::uint16_t column = 0;
    std::uint16_t present = 0;  // bit r: row r of the group holds a cell
    std::uint16_t bold = 0;
    std::uint16_t italic = 0;
    std::uint16_t formula = 0;    // bit r: formulas_ holds its text
    Kind loneKind = Kind::Empty;  // the one cell's, while loneRow is not kPooled
    std::uint8_t loneRow = 0;     // the row of that cell, or kPooled
    std::uint32_t format = 0;     // of every cell in the block while its Rows has no formats
    std::uint64_t lone = 0;       // the one cell's payload, or the index of its Rows in the pool
  };
  struct Where {
    Block* block;
    int r;
    bool fresh;  // slot() made the cell: it holds nothing yet but the format it was given
  };
  class TextPages;
  template <typename R>
  class RowsPool;

  Kind kindAt(const Block& b, int r) const;
  std::uint64_t payloadAt(const Block& b, int r) const;
  // Sets a cell's value; a payload beyond 32 bits moves a narrow block's cells to the wide pool.
  void setCell(Block& b, int r, Kind kind, std::uint64_t payload);
  std::unique_ptr<std::array<std::uint32_t, kGroupRows>>* formatsOf(Block& b);
  const std::array<std::uint32_t, kGroupRows>* formatsOf(const Block& b) const;
  void widen(Block& b);
  const Block* findBlock(int row, int column) const;
  // The cell's slot, made when absent; a new cell gets `newFormat` (the look's format it is given next,
  // so a column of one format never needs a format per cell).
  Where slot(int row, int column, std::uint32_t newFormat = 0);
  std::uint32_t formatAt(const Block& b, int r) const;
  void setFormatAt(Block& b, int r, std::uint32_t format);
  // Makes room for a second cell in a block that holds one.
  void pool(Block& b);
  void erase(std::vector<Block>& blocks, Block& b);
  // Drops the cell when nothing is left in it; `w` is invalid afterwards.
  void dropIfBare(int row, Where w);
  void release(Block& b, int r, int row, int column);  // frees what the value refers to
  // `fresh`: the cell was just made by slot(), so it holds no value to release.
  void store(Block& b, int r, int row, int column, CellValue&& v, bool fresh = false);
  // What put and putShared do after the value: the formula and the look, and the drop of a cell
  // left bare. A fresh cell has no formula to clear and already has its format.
  // `holdsValue`: the cell was given a value, so it cannot be bare.
  void finishPut(int row, int column, Where w, std::string_view formula, const Look& look, bool holdsValue);
  CellValue load(const Block& b, int r, int row, int column) const;
  void applyFormula(Block& b, int r, int row, int column, std::string formula);
  void applyLook(Block& b, int r, const Look& look);
  void compactTexts();

  std::vector<std::vector<Block>> groups_;  // index = (row - 1) / kGroupRows; blocks sorted by column
  std::unique_ptr<TextPages> texts_;
  std::unique_ptr<RowsPool<Rows>> rows_;
  std::unique_ptr<RowsPool<NarrowRows>> narrowRows_;
  std::shared_ptr<const SharedStringTable> shared_;
  std::unordered_map<std::uint64_t, std::string> formulas_;  // key: Key(row, column)
  std::unordered_map<std::uint64_t, CellValue> spilled_;     // values that fit no payload
  std::size_t cellCount_ = 0;
  // The block slot() used last; only a hint, checked before use.
  std::size_t hintGroup_ = 0;
  std::size_t hintBlock_ = 0;
};

}  // namespace vlrs
