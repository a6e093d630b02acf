#include "submit/mobile_number.h"

#include "base/number_text.h"
#include "base/text.h"

namespace vlrs {

std::string CleanedNumber(const CellValue& value) {
  return RemoveChars(ValueToText(value), ".-");
}

bool IsUsableNumber(const CellValue& value, const std::string& cleaned) {
  return !value.isEmpty() && IsNumeric(cleaned);
}

}  // namespace vlrs
