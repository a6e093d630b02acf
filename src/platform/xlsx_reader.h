#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/workbook_features.h"
#include "platform/workbook_sink.h"
#include "platform/zip_archive.h"

namespace vlrs {

struct XlsxReadOptions {
  ZipLimits zip;
  std::uint64_t maxCells = kDefaultMaxCells;  // stored cells over all sheets
};

// Reads an .xlsx (or .xlsm) workbook into the sink, streaming each part: the relationships lead from
// the package to the workbook part and from it to the sheets (in workbook order), the shared strings
// and the styles. Chart sheets come as empty sheets, so sheet positions stay those of the file.
// Returns what the model does not keep. Every bad input is a RuntimeError naming the file.
WorkbookFeatures ReadXlsx(const std::filesystem::path& file, WorkbookSink& sink,
                          const XlsxReadOptions& options = {});

}  // namespace vlrs
