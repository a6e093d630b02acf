#pragma once
#include "base/cell_value.h"
#include "excel/variant.h"

namespace vlrs::excel {

// A cell's Value as automation carries it, both ways (dates as VT_DATE serials, errors as VT_ERROR).
CellValue CellValueOf(const Variant& value);
Variant VariantOf(const CellValue& value);

}  // namespace vlrs::excel
