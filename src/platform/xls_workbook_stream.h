#pragma once
#include <cstdint>
#include <string_view>

#include "platform/workbook_features.h"
#include "platform/workbook_sink.h"

namespace vlrs {

// Reads the workbook stream of an .xls file (BIFF8 as Excel 97-2003 writes it, BIFF5 as Excel 95
// does) into the sink: every worksheet in order with its cells' values, formulas' last results,
// number formats, bold and column widths. Returns what the model cannot keep. A damaged stream is a
// FileStructureError; a password-protected one too, with the reason the user can act on.
WorkbookFeatures ReadXlsWorkbookStream(std::string_view stream, WorkbookSink& sink, std::uint64_t maxCells);

}  // namespace vlrs
