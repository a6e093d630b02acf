#include "fill/fill_walk.h"

#include <string>

namespace vlrs {

namespace {

std::string CellText(const Sheet& sheet, std::int32_t row, int column) {
  return ValueToText(sheet.value({row, column}));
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
  MobileLookup lookup;
  WalkUntilBlankRun(source, hooks, [&](std::int32_t row) {
    std::string id = CellText(source, row, idColumn);
    std::string mobile = CellText(source, row, mobileColumn);
    if (id.empty() || mobile.empty()) return false;
    lookup.add(std::move(id), std::move(mobile));
    if (hooks.pairKept) hooks.pairKept();
    return true;
  });
  return lookup;
}

std::size_t FillMobileColumn(Sheet& destination, int idColumn, int fillColumn, const MobileLookup& lookup,
                             const WalkHooks& hooks) {
  std::size_t written = 0;
  WalkUntilBlankRun(destination, hooks, [&](std::int32_t row) {
    const std::string id = CellText(destination, row, idColumn);
    if (id.empty()) return false;
    if (const std::string* mobile = lookup.find(id)) {
      destination.setLiteralText({row, fillColumn}, *mobile);
      ++written;
    }
    return true;
  });
  return written;
}

}  // namespace vlrs
