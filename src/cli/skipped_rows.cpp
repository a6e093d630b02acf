/*
 * Explains which selected rows a send passes over by walking the selection once, asking for a
 * reason per row and merging neighbours with the same reason into one line. An empty reason means
 * the row is accepted; when repeats are dropped, its number is remembered so that later rows can
 * name it.
 */
#include "cli/skipped_rows.h"

#include <cstdint>
#include <unordered_map>

#include "base/number_text.h"
#include "host/memory_host.h"
#include "submit/column_cells.h"
#include "submit/mobile_number.h"
#include "submit/row_selection.h"

namespace vlrs::cli {

namespace {

std::string Why(const CellValue& value, const std::string& cleaned,
                const std::unordered_map<std::string, std::int32_t>& accepted, bool dropRepeats) {
  // Only accepted numbers are in the map, so two rows with the same bad number are both reported
  // as bad, not the second as a repeat.
  if (dropRepeats) {
    if (const auto first = accepted.find(cleaned); first != accepted.end()) {
      return "repeats the number of row " + std::to_string(first->second);
    }
  }
  if (value.isEmpty()) return "no mobile number";
  if (!IsUsableNumber(value, cleaned)) return "not a mobile number (" + ValueToText(value) + ")";
  return {};
}

}  // namespace

RowSelection RowsJudgedForSkips(const MemorySheet& sheet, RowSelection rows) {
  const auto used = sheet.usedRange();
  rows.capAt(used ? used->last.row : 0);
  return rows;
}

std::vector<std::string> SkippedRowLines(const MemorySheet& sheet, const std::string& mobileColumn,
                                         RowSelection rows, bool dropRepeats) {
  const ColumnCells mobile(mobileColumn);

  std::vector<std::string> lines;
  std::unordered_map<std::string, std::int32_t> accepted;
  std::int32_t runFirst = 0, runLast = 0;
  std::string runWhy;
  const auto flush = [&] {
    if (runWhy.empty()) return;
    lines.push_back((runFirst == runLast
                         ? "row " + std::to_string(runFirst)
                         : "rows " + std::to_string(runFirst) + "-" + std::to_string(runLast)) +
                    ": " + runWhy);
    runWhy.clear();
  };
  for (; !rows.done(); rows.advance()) {
    const std::int32_t r = rows.current();
    const CellValue value = sheet.value(mobile.at(r));
    const std::string cleaned = CleanedNumber(value);
    std::string why = Why(value, cleaned, accepted, dropRepeats);
    if (why.empty()) {
      // Only a send that drops repeats asks which row a number came first in.
      if (dropRepeats) accepted.emplace(cleaned, r);
      flush();
      continue;
    }
    // Rows 7, 8, 9 and 11 with one reason give "rows 7-9" and "row 11", since 11 is not 9 + 1.
    if (!runWhy.empty() && why == runWhy && r == runLast + 1) {
      runLast = r;
      continue;
    }
    flush();
    runFirst = runLast = r;
    runWhy = std::move(why);
  }
  // The last run has no later row to close it.
  flush();
  return lines;
}

}  // namespace vlrs::cli
