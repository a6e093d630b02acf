#include "fill/fill_walk.h"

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
    rows_.push_back({row, text_.size(), id.size(), MobileLookup::HashOf(id)});
    text_.append(id);
  }
  std::size_t size() const { return rows_.size(); }
  std::int32_t row(std::size_t i) const { return rows_[i].row; }
  std::uint64_t hash(std::size_t i) const { return rows_[i].hash; }
  std::string_view id(std::size_t i) const {
    return std::string_view(text_).substr(rows_[i].offset, rows_[i].length);
  }

 private:
  struct Row {
    std::int32_t row;
    std::size_t offset;
    std::size_t length;
    std::uint64_t hash;
  };
  std::vector<Row> rows_;
  std::string text_;
};

// Writes the mobile numbers of the IDs read so far, asking the lookup a few rows ahead so that IDs
// in any order cost about what IDs in row order do.
std::size_t WriteMobiles(Sheet& destination, int fillColumn, const MobileLookup& lookup, const ReadIds& ids) {
  constexpr std::size_t kSlotsAhead = 32;
  constexpr std::size_t kPairsAhead = 16;
  std::size_t written = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i + kSlotsAhead < ids.size()) lookup.prefetchSlot(ids.hash(i + kSlotsAhead));
    if (i + kPairsAhead < ids.size()) lookup.prefetchPair(ids.hash(i + kPairsAhead));
    if (const std::optional<std::string_view> mobile = lookup.find(ids.id(i), ids.hash(i))) {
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
