/*
 * Turns a member name and C++ arguments into one IDispatch call. getValue, put and call differ in
 * the flags and arguments they give invoke, which looks up the id, calls the object and throws
 * RuntimeError on failure. getObject and callObject pass the returned Variant through ObjectOf,
 * which insists on an object.
 */
#include "excel/late_binding.h"

#include <oleauto.h>

#include <algorithm>

#include "base/runtime_error.h"
#include "win/wide_text.h"

namespace vlrs::excel {

namespace {

// Without a description from the object, the text falls back to the code, as in "Cells" failed
// (80020005).
std::string Describe(std::wstring_view member, HRESULT hr, const EXCEPINFO& info) {
  if (hr == DISP_E_EXCEPTION && info.bstrDescription) {
    return win::Narrow(std::wstring_view(info.bstrDescription, SysStringLen(info.bstrDescription)));
  }
  char code[16];
  snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(hr));
  std::string text = "\"";
  text += win::Narrow(member);
  text += "\" failed (";
  text += code;
  text += ")";
  return text;
}

Late ObjectOf(const Variant& value, std::wstring_view member) {
  IDispatch* object = value.toDispatch();
  if (!object) throw RuntimeError(kErrTypeMismatch, "\"" + win::Narrow(member) + "\" gave no object");
  // toDispatch gave a new reference, so it is adopted; sharing it would leave one reference never
  // released.
  return Late(ComPtr<IDispatch>::adopt(object));
}

}  // namespace

Variant Late::invoke(std::wstring_view member, WORD flags, std::vector<Variant> args) const {
  if (!object_) throw RuntimeError(kErrApplication, "Object variable not set");
  // GetIDsOfNames wants a writable, null-terminated name, which a string_view does not promise.
  std::wstring name(member);
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    throw RuntimeError(kErrApplication, "The object has no member \"" + win::Narrow(member) + "\"");
  }
  // Arguments go right to left.
  std::reverse(args.begin(), args.end());
  // Plain struct copies that own nothing: args must stay alive and unchanged until Invoke returns.
  std::vector<VARIANTARG> raw;
  raw.reserve(args.size());
  for (Variant& a : args) raw.push_back(a.raw());
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{raw.data(), nullptr, static_cast<UINT>(raw.size()), 0};
  // A property put must name its value argument. put adds the value last, so the reversal brings
  // it to index 0, where named arguments go: {1, 2, v} becomes {v, 2, 1}.
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  Variant result;
  EXCEPINFO info{};
  UINT badArg = 0;
  hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                       flags == DISPATCH_PROPERTYPUT ? nullptr : &result.raw(), &info, &badArg);
  // Built before the strings are freed, since it may read bstrDescription; the throw waits until
  // after.
  const std::string failure = FAILED(hr) ? Describe(member, hr, info) : std::string();
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  if (FAILED(hr)) throw RuntimeError(kErrApplication, failure);
  return result;
}

Variant Late::getValue(std::wstring_view member, std::initializer_list<Variant> args) const {
  return invoke(member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::vector<Variant>(args));
}

Late Late::getObject(std::wstring_view member, std::initializer_list<Variant> args) const {
  return ObjectOf(getValue(member, args), member);
}

void Late::put(std::wstring_view member, const Variant& value, std::initializer_list<Variant> args) const {
  std::vector<Variant> all(args);
  all.push_back(value);  // the value is the last argument (named DISPID_PROPERTYPUT)
  invoke(member, DISPATCH_PROPERTYPUT, std::move(all));
}

Variant Late::call(std::wstring_view member, std::initializer_list<Variant> args) const {
  return invoke(member, DISPATCH_METHOD, std::vector<Variant>(args));
}

Late Late::callObject(std::wstring_view member, std::initializer_list<Variant> args) const {
  return ObjectOf(call(member, args), member);
}

}  // namespace vlrs::excel
