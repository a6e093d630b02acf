/*
 * Checks the calls a workbook reader makes and passes them on to the in-memory sink, so a bad call
 * stops the run before it can change the workbook. The one state kept here is whether a sheet has
 * begun.
 */
#include "support/checking_sink.h"

#include <cstdio>
#include <cstdlib>

#include "base/column_letters.h"

namespace vlrs::fuzz {

namespace {

// Aborts instead of throwing, so that a harness catching reader errors cannot swallow it.
[[noreturn]] void ContractBroken(const char* what) {
  std::fprintf(stderr, "workbook reader broke the sink contract: %s\n", what);
  std::abort();
}

}  // namespace

void CheckingSink::beginSheet(std::string_view name) {
  inSheet_ = true;
  memory_.beginSheet(name);
}

void CheckingSink::cell(const CellAddress& a, CellData&& data) {
  if (!inSheet_) ContractBroken("a cell before any sheet");
  // Rows and columns count from 1 and both limits are inclusive: row 0 aborts, row kMaxRows
  // passes.
  if (a.row < 1 || a.row > kMaxRows || a.column < 1 || a.column > kMaxFileColumns) {
    ContractBroken("a cell outside the sheet");
  }
  memory_.cell(a, std::move(data));
}

void CheckingSink::columnWidth(int column, double width, bool hidden) {
  if (!inSheet_) ContractBroken("a column width before any sheet");
  if (column < 1 || column > kMaxFileColumns) ContractBroken("a column outside the sheet");
  memory_.columnWidth(column, width, hidden);
}

void CheckingSink::hideSheet() {
  if (!inSheet_) ContractBroken("a hidden sheet before any sheet");
  memory_.hideSheet();
}

void CheckingSink::activateSheet(int position) {
  memory_.activateSheet(position);
}

}  // namespace vlrs::fuzz
