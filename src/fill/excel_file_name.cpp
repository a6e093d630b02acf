/*
 * Tests a path's ending by text alone; the file is never opened, so it need not exist.
 */
#include "fill/excel_file_name.h"

#include "base/text.h"

namespace vlrs {

bool HasExcelExtension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::string extension = ToUpperAscii(dot == std::string_view::npos ? path : path.substr(dot + 1));
  return extension == "XLS" || extension == "XLSX";
}

}  // namespace vlrs
