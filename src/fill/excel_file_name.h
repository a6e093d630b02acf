#pragma once
#include <string_view>

namespace vlrs {

// True when the text after the last "." of the path (the whole path when it has none), in any
// letter case, is XLS or XLSX.
bool HasExcelExtension(std::string_view path);

}  // namespace vlrs
