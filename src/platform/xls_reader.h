#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/workbook_features.h"
#include "platform/workbook_sink.h"

namespace vlrs {

struct XlsReadOptions {
  std::uint64_t maxCells = kDefaultMaxCells;
};

// Reads an Excel 97-2003 workbook (.xls) into the sink with libfreexl: values of every sheet in
// order, date cells as dates (shown in the short date, date-time or time form, since the file's own
// formats are not read), numbers under General. A password-protected file is refused.
// The formats, bold, formulas and everything else of the file are not kept, which is what the
// returned features say.
WorkbookFeatures ReadXls(const std::filesystem::path& file, WorkbookSink& sink,
                         const XlsReadOptions& options = {});

}  // namespace vlrs
