#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/workbook_features.h"
#include "platform/workbook_sink.h"

namespace vlrs {

struct XlsReadOptions {
  std::uint64_t maxCells = kDefaultMaxCells;
};

// Reads an Excel 97-2003 (or Excel 95) workbook (.xls) into the sink: every sheet in order with its
// values, formulas' last results, number formats, bold and column widths, dates as dates in the
// file's date system. A password-protected or damaged file is refused with the reason. What the
// model does not keep (the formulas themselves, merged cells ...) is what the returned features say.
WorkbookFeatures ReadXls(const std::filesystem::path& file, WorkbookSink& sink,
                         const XlsReadOptions& options = {});

}  // namespace vlrs
