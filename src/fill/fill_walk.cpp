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
void CheckCalculated(const Sheet& sheet, std::int32_t row, int column, const CellText& read) {
  const CellAddress cell{row, column};
  if (read.empty() && sheet.holdsUncalculatedFormula(cell))
    throw RuntimeError(kErrApplication, UncalculatedFormulaText(cell));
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

std::size_t FillMobileColumn(Sheet& destination, int idColumn, int fillColumn, const MobileLookup& lookup,
                             const WalkHooks& hooks) {
  // The whole ID column is checked before the first cell is written. The hashes of its IDs let the
  // fill ask the lookup ahead of the row it writes; the fill still reads every ID afresh.
  std::vector<std::uint64_t> hashes;
  WalkUntilBlankRun(destination, WalkHooks{}, [&](std::int32_t row) {
    const CellText id(destination, row, idColumn);
    CheckCalculated(destination, row, idColumn, id);
    hashes.push_back(MobileLookup::HashOf(id.view()));
    return !id.view().empty();
  });
  constexpr std::size_t kSlotsAhead = 32;
  constexpr std::size_t kPairsAhead = 16;
  const auto askAhead = [&](std::int32_t row) {
    const auto i = static_cast<std::size_t>(row - 1);
    if (i + kSlotsAhead < hashes.size()) lookup.prefetchSlot(hashes[i + kSlotsAhead]);
    if (i + kPairsAhead < hashes.size()) lookup.prefetchPair(hashes[i + kPairsAhead]);
  };
  std::size_t written = 0;
  WalkUntilBlankRun(destination, hooks, [&](std::int32_t row) {
    askAhead(row);
    const CellText id(destination, row, idColumn);
    if (id.view().empty()) return false;
    if (const std::optional<std::string_view> mobile = lookup.find(id.view())) {
      destination.setLiteralText({row, fillColumn}, *mobile);
      ++written;
    }
    return true;
  });
  return written;
}

}  // namespace vlrs
