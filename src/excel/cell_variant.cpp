/*
 * Converts cell values between CellValue and automation's VARIANT. Both directions share one table
 * of error codes, searched by code one way and by text the other.
 */
#include "excel/cell_variant.h"

#include "base/date_time.h"

namespace vlrs::excel {

namespace {

// Excel's cell error codes as VT_ERROR carries them (0x800A07D0 + the number) and their texts.
struct CellErrorCode {
  long code;
  const char* text;
};
constexpr CellErrorCode kCellErrors[] = {{2000, "#NULL!"}, {2007, "#DIV/0!"}, {2015, "#VALUE!"},
                                         {2023, "#REF!"},  {2029, "#NAME?"},  {2036, "#NUM!"},
                                         {2042, "#N/A"}};
constexpr long kCellErrorBase = static_cast<long>(0x800A0000);

}  // namespace

CellValue CellValueOf(const Variant& value) {
  const VARIANT& v = value.raw();
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return CellValue();
    case VT_BOOL:
      // VARIANT_TRUE is -1, not 1, so the test is against VARIANT_FALSE.
      return CellValue::Boolean(v.boolVal != VARIANT_FALSE);
    case VT_DATE:
      return CellValue::Date(FromSerial(v.date));
    case VT_BSTR:
      return CellValue::Text(value.toText());
    case VT_ERROR:
      for (const auto& e : kCellErrors) {
        // For example 0x800A07FA is the base plus 2042, which gives "#N/A".
        if (v.scode == kCellErrorBase + e.code) return CellValue::Error(e.text);
      }
      // A code outside the table still arrives as an error, not as a number.
      return CellValue::Error("#VALUE!");
    default:
      // The remaining types, such as integers and currency, all become a double.
      return CellValue::Number(value.toDouble());
  }
}

Variant VariantOf(const CellValue& value) {
  switch (value.kind()) {
    case CellValue::Kind::Empty:
      return Variant();
    case CellValue::Kind::Number:
      return Variant::Double(value.number());
    case CellValue::Kind::DateTime: {
      Variant v;
      // The type is set by hand: a plain double would reach Excel as a number, not a date.
      v.raw().vt = VT_DATE;
      v.raw().date = ToSerial(value.date());
      return v;
    }
    case CellValue::Kind::Text:
      return Variant::Text(value.text());
    case CellValue::Kind::Boolean:
      return Variant::Bool(value.boolean());
    case CellValue::Kind::Error:
      for (const auto& e : kCellErrors) {
        if (value.error().text == e.text) {
          Variant v;
          v.raw().vt = VT_ERROR;
          v.raw().scode = kCellErrorBase + e.code;
          return v;
        }
      }
      // An error text without a code can only go out as ordinary text, and would be read back as
      // text.
      return Variant::Text(value.error().text);
  }
  return Variant();
}

}  // namespace vlrs::excel
