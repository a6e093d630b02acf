#include "fill/fill_walk.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_error.h"
#include "formkit/uncalculated_formula.h"

namespace vlrs {

namespace {

// A cell's value as text; a text value is used where it stands instead of being copied again.
class CellText {
 public:
  CellText(const Sheet& sheet, std::int32_t row, int column) : value_(sheet.value({row, column})) {
    if (value_.kind() != CellValue::Kind::Text) converted_ = ValueToText(value_);
  }
  std::string_view view() const {
    return value_.kind() == CellValue::Kind::Text ? std::string_view(value_.text()) : converted_;
  }
  bool empty() const { return value_.isEmpty(); }

 private:
  CellValue value_;
  std::string converted_;
};

// A formula the workbook never calculated has no value to compare or copy: the fill stops there.
// Such a cell reads as empty, so only an empty cell needs the question.
struct UncalculatedFormula : RuntimeError {
  using RuntimeError::RuntimeError;
};

void CheckCalculated(const Sheet& sheet, std::int32_t row, int column, const CellText& read) {
  const CellAddress cell{row, column};
  if (read.empty() && sheet.holdsUncalculatedFormula(cell))
    throw UncalculatedFormula(kErrApplication, UncalculatedFormulaText(cell));
}

// Calls visit(row) for rows 1, 2, ...; visit answers whether the row held data.
template <class Visit>
void WalkUntilBlankRun(const Sheet& sheet, const WalkHooks& hooks, Visit&& visit) {
  const std::int32_t last = sheet.rowCount();
  int blanks = 0;
  for (std::int32_t row = 1; row <= last; ++row) {
    if (hooks.rowReached) hooks.rowReached(row);
    if (visit(row)) {
      blanks = 0;
    } else if (++blanks == kBlankRowsEndingWalk) {
      break;
    }
  }
}

}  // namespace

MobileLookup ReadMobileLookup(const Sheet& source, int idColumn, int mobileColumn, const WalkHooks& hooks) {
  MobilePairs pairs;
  WalkUntilBlankRun(source, hooks, [&](std::int32_t row) {
    const CellText id(source, row, idColumn);
    CheckCalculated(source, row, idColumn, id);
    const CellText mobile(source, row, mobileColumn);
    CheckCalculated(source, row, mobileColumn, mobile);
    if (id.view().empty() || mobile.view().empty()) return false;
    pairs.add(id.view(), mobile.view());
    if (hooks.pairKept) hooks.pairKept();
    return true;
  });
  return MobileLookup(std::move(pairs));
}

namespace {

// The client IDs of the destination's rows as they were read, end to end in one buffer.
class ReadIds {
 public:
  void add(std::int32_t row, std::string_view id) {
    rows_.push_back({row, text_.size()});
    text_.append(id);
  }
  std::size_t size() const { return rows_.size(); }
  std::int32_t row(std::size_t i) const { return rows_[i].row; }
  std::string_view id(std::size_t i) const {
    const std::size_t end = i + 1 < rows_.size() ? rows_[i + 1].offset : text_.size();
    return std::string_view(text_).substr(rows_[i].offset, end - rows_[i].offset);
  }

 private:
  struct Row {
    std::int32_t row;
    std::size_t offset;  // the ID runs to the next row's offset
  };
  std::vector<Row> rows_;
  std::string text_;
};

// Writes the mobile numbers of the IDs read so far, asking the lookup a few rows ahead so that IDs
// in any order cost about what IDs in row order do. Each ID is hashed once, when first asked ahead.
std::size_t WriteMobiles(Sheet& destination, int fillColumn, const MobileLookup& lookup, const ReadIds& ids) {
  constexpr std::size_t kSlotsAhead = 32;
  constexpr std::size_t kPairsAhead = 16;
  constexpr std::size_t kRing = 64;  // a power of two beyond kSlotsAhead
  std::uint64_t hashes[kRing];
  const std::size_t count = ids.size();
  for (std::size_t i = 0; i < std::min(count, kSlotsAhead); ++i) hashes[i] = MobileLookup::HashOf(ids.id(i));
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (const std::size_t ahead = i + kSlotsAhead; ahead < count) {
      hashes[ahead % kRing] = MobileLookup::HashOf(ids.id(ahead));
      lookup.prefetchSlot(hashes[ahead % kRing]);
    }
    if (i + kPairsAhead < count) lookup.prefetchPair(hashes[(i + kPairsAhead) % kRing]);
    if (const std::optional<std::string_view> mobile = lookup.find(ids.id(i), hashes[i % kRing])) {
      destination.setLiteralText({ids.row(i), fillColumn}, *mobile);
      ++written;
    }
  }
  return written;
}

}  // namespace

std::size_t FillMobileColumn(Sheet& destination, int idColumn, int fillColumn, const MobileLookup& lookup,
                             const WalkHooks& hooks) {
  // Every ID is read once, after its row's events ran; the cells are written once the walk is over.
  // A formula never calculated refuses the fill before any cell is written; a walk stopped by its
  // events or by a failing read writes the rows it had reached, as writing row by row would have.
  ReadIds ids;
  try {
    WalkUntilBlankRun(destination, hooks, [&](std::int32_t row) {
      const CellText id(destination, row, idColumn);
      CheckCalculated(destination, row, idColumn, id);
      if (id.view().empty()) return false;
      ids.add(row, id.view());
      return true;
    });
  } catch (const UncalculatedFormula&) {
    throw;
  } catch (...) {
    try {
      WriteMobiles(destination, fillColumn, lookup, ids);
    } catch (...) {
      // The error that stopped the walk is the one to tell (a closed sheet refuses the writes too).
    }
    throw;
  }
  return WriteMobiles(destination, fillColumn, lookup, ids);
}

}  // namespace vlrs
