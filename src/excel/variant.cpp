/*
 * Builds VARIANTs from C++ values and reads them back. The makers set the type tag and the
 * matching union field together, and the destructor frees by that tag. The numeric and text
 * readers convert into a temporary through Converted and leave the source as it was.
 */
#include "excel/variant.h"

#include <oleauto.h>

#include "base/runtime_error.h"
#include "win/wide_text.h"

namespace vlrs::excel {

namespace {

Variant Converted(const VARIANT& from, VARTYPE to) {
  Variant out;
  if (FAILED(VariantChangeType(&out.raw(), const_cast<VARIANT*>(&from), 0, to))) {
    throw RuntimeError(kErrTypeMismatch, "Type mismatch");
  }
  return out;
}

}  // namespace

Variant Variant::Int(long value) {
  Variant v;
  v.v_.vt = VT_I4;
  v.v_.lVal = value;
  return v;
}

Variant Variant::Bool(bool value) {
  Variant v;
  v.v_.vt = VT_BOOL;
  // Automation's true is -1 in 16 bits, not 1.
  v.v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

Variant Variant::Double(double value) {
  Variant v;
  v.v_.vt = VT_R8;
  v.v_.dblVal = value;
  return v;
}

Variant Variant::Text(std::string_view utf8) {
  Variant v;
  const std::wstring wide = win::Widen(utf8);
  v.v_.vt = VT_BSTR;
  // The length is passed, so embedded nulls survive.
  v.v_.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return v;
}

Variant Variant::Dispatch(IDispatch* object) {
  Variant v;
  v.v_.vt = VT_DISPATCH;
  v.v_.pdispVal = object;
  // The destructor releases this reference; a null object still makes a VT_DISPATCH value.
  if (object) object->AddRef();
  return v;
}

Variant Variant::Missing() {
  Variant v;
  v.v_.vt = VT_ERROR;
  v.v_.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

long Variant::toInt() const {
  // Fractions round to the nearest integer, halves to even: 2.5 gives 2, 3.5 gives 4.
  return Converted(v_, VT_I4).v_.lVal;
}
bool Variant::toBool() const {
  return Converted(v_, VT_BOOL).v_.boolVal != VARIANT_FALSE;
}
double Variant::toDouble() const {
  return Converted(v_, VT_R8).v_.dblVal;
}

std::string Variant::toText() const {
  if (v_.vt == VT_EMPTY) return {};
  // The named local keeps the string alive while Narrow reads it.
  const Variant text = Converted(v_, VT_BSTR);
  return win::Narrow(std::wstring_view(text.v_.bstrVal, SysStringLen(text.v_.bstrVal)));
}

IDispatch* Variant::toDispatch() const {
  // No conversion is tried: another type, even VT_UNKNOWN, gives null.
  if (v_.vt != VT_DISPATCH || !v_.pdispVal) return nullptr;
  v_.pdispVal->AddRef();
  return v_.pdispVal;
}

}  // namespace vlrs::excel
