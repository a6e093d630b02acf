#pragma once
#include <memory>

#include "host/shared_string_table.h"
#include "platform/xlsx_styles.h"

namespace vlrs::fuzz {

// The workbook around a fuzzed worksheet part: a few shared strings (an empty one, a non-ASCII one, one
// that looks like a message placeholder) and styles by index: General, a date, a bold number and an
// elapsed time, so that style indexes in the input reach every way a number is read.
// Shared, as a reader hands its table to the sink.
const std::shared_ptr<const SharedStringTable>& FixedSharedStrings();
const XlsxStyles& FixedStyles();

}  // namespace vlrs::fuzz
