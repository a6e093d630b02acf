#pragma once
#include <string>
#include <vector>

#include "submit/row_selection.h"

namespace vlrs {
class MemorySheet;
}  // namespace vlrs

namespace vlrs::cli {

// The rows whose skips are judged: a start-to-end selection up to the sheet's last filled row; a
// listed row wherever it is.
RowSelection RowsJudgedForSkips(const MemorySheet& sheet, RowSelection rows);

// The rows of a row-wise send that the send passes over, as lines for standard error: "row 4: no
// mobile number", "rows 7-9: not a mobile number (4.477009E+11)", "row 12: repeats the number of row
// 3" (only when repeats are dropped). Consecutive rows of one reason share a line. Only reads cells,
// so it may run beside the send on a sheet that allows reads from other threads.
std::vector<std::string> SkippedRowLines(const MemorySheet& sheet, const std::string& mobileColumn,
                                         RowSelection rows, bool dropRepeats);

}  // namespace vlrs::cli
