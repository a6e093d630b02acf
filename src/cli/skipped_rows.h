#pragma once
#include <string>
#include <vector>

namespace vlrs {
class MemorySheet;
class RowSelection;
}  // namespace vlrs

namespace vlrs::cli {

// The rows of a row-wise send that the send passes over, as lines for standard error: "row 4: no
// mobile number", "rows 7-9: not a mobile number (4.477009E+11)", "row 12: repeats the number of row
// 3" (only when repeats are dropped). Consecutive rows of one reason share a line. A start-to-end
// selection is judged up to the sheet's last filled row; a listed row is judged wherever it is.
std::vector<std::string> SkippedRowLines(const MemorySheet& sheet, const std::string& mobileColumn,
                                         RowSelection rows, bool dropRepeats);

}  // namespace vlrs::cli
