/*
 * Holds which rows a run visits, either a first-to-last span or an explicit list, and picks
 * between the two from the plan's row options.
 */
#include "submit/row_selection.h"

#include <utility>

#include "send/row_ranges.h"

namespace vlrs {

RowSelection RowSelection::Span(std::int32_t first, std::int32_t last) {
  RowSelection s;
  s.current_ = first;
  s.last_ = last;
  return s;
}

RowSelection RowSelection::List(std::vector<std::int32_t> rows) {
  RowSelection s;
  s.fromList_ = true;
  s.rows_ = std::move(rows);
  return s;
}

// An empty list makes done() true at once, whichever kind of selection this was.
void RowSelection::discard() {
  rows_ = {};
  next_ = 0;
  fromList_ = true;
}

std::optional<RowSelection> ReadRowSelection(const SendPlan& plan) {
  auto choice = ReadRowChoice(plan.settings.rowsFromList, plan.settings.rowsText, plan.startRow, plan.endRow);
  if (!choice) return std::nullopt;
  if (choice->isList) return RowSelection::List(std::move(choice->rows));
  return RowSelection::Span(choice->first, choice->last);
}

}  // namespace vlrs
