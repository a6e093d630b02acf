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
  // A sheet whose part says it unpacks to at least this many bytes is parsed on a thread of its own
  // while this one stores its cells; a smaller one is parsed here, where starting a thread and
  // handing the cells over would cost more than the overlap wins.
  std::uint64_t parseBesideFromBytes = std::uint64_t{1} << 20;
};

// Reads an .xlsx (or .xlsm) workbook into the sink, streaming each part: the relationships lead from
// the package to the workbook part and from it to the sheets (in workbook order), the shared strings
// and the styles. Chart sheets come as empty sheets, so sheet positions stay those of the file.
// Returns what the model does not keep. Every bad input is a RuntimeError naming the file.
WorkbookFeatures ReadXlsx(const std::filesystem::path& file, WorkbookSink& sink,
                          const XlsxReadOptions& options = {});

}  // namespace vlrs
