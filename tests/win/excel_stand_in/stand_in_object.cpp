/*
 * Serves late-bound automation calls by member name. GetIDsOfNames turns a name into its position
 * in the constructor's list plus one; Invoke turns that id back into an index, wraps the
 * parameters in Args and passes both to the subclass's call(). The Args accessors throw Refusal
 * for a missing or unconvertible argument, and Invoke catches it so that it reaches the COM caller
 * as an HRESULT. The Return helpers fill the result VARIANT, and the shared Ledger follows each
 * object's construction and destruction.
 */
#include "excel_stand_in/stand_in_object.h"

#include <oleauto.h>

#include <cstdio>

#include "win/wide_text.h"

namespace vlrs::standin {

Args::Args(DISPPARAMS* params, WORD flags) {
  if (!params) return;
  UINT positional = params->cArgs - params->cNamedArgs;
  if ((flags & DISPATCH_PROPERTYPUT) && params->cNamedArgs == 1 && params->rgdispidNamedArgs &&
      params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT) {
    // The assigned value is the named argument in slot 0, so it is kept out of args_. An indexed
    // put with cArgs 2 and cNamedArgs 1 has one positional argument, read from rgvarg[1].
    value_ = &params->rgvarg[0];
  }
  // rgvarg holds the named arguments first, then the positional ones right to left.
  for (UINT i = 0; i < positional; ++i) args_.push_back(&params->rgvarg[params->cArgs - 1 - i]);
}

// Automation marks an omitted optional argument with VT_ERROR and DISP_E_PARAMNOTFOUND; an empty
// VARIANT counts as omitted too.
bool Args::given(std::size_t i) const {
  if (i >= args_.size()) return false;
  const VARIANT& v = *args_[i];
  return !(v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND) && v.vt != VT_EMPTY;
}

long Args::integer(std::size_t i) const {
  VARIANT out;
  VariantInit(&out);
  if (!given(i) || FAILED(VariantChangeType(&out, args_[i], 0, VT_I4))) throw Refusal{L"Type mismatch"};
  return out.lVal;
}

bool Args::boolean(std::size_t i) const {
  VARIANT out;
  VariantInit(&out);
  if (!given(i) || FAILED(VariantChangeType(&out, args_[i], 0, VT_BOOL))) throw Refusal{L"Type mismatch"};
  return out.boolVal != VARIANT_FALSE;
}

std::wstring Args::text(std::size_t i) const {
  VARIANT out;
  VariantInit(&out);
  if (!given(i) || FAILED(VariantChangeType(&out, args_[i], 0, VT_BSTR))) throw Refusal{L"Type mismatch"};
  std::wstring s(out.bstrVal, SysStringLen(out.bstrVal));
  // The conversion allocated its own BSTR, which is freed once the text is copied.
  VariantClear(&out);
  return s;
}

Object::Object(Ledger& ledger, std::vector<std::wstring> members)
    : ledger_(ledger), members_(std::move(members)) {
  ++ledger_.live;
}

Object::~Object() {
  --ledger_.live;
}

HRESULT Object::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    *out = static_cast<IDispatch*>(this);
  } else if (void* extra = extraInterface(iid)) {
    *out = extra;
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // An extra interface shares this object's reference count.
  AddRef();
  return S_OK;
}

ULONG Object::Release() {
  const ULONG n = --refs_;
  // The count is returned from the local n because the object may be gone by then.
  if (n == 0) delete this;
  return n;
}

HRESULT Object::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT Object::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  for (UINT n = 0; n < count; ++n) ids[n] = DISPID_UNKNOWN;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (lstrcmpiW(members_[i].c_str(), names[0]) == 0) {
      // Ids start at 1 because 0 is DISPID_VALUE, the default member.
      ids[0] = static_cast<DISPID>(i + 1);
      return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // named arguments are not offered
    }
  }
  // What the add-in asks for and the stand-in lacks shows in the test's output.
  std::fprintf(stderr, "Excel stand-in: no member %s\n", win::Narrow(names[0]).c_str());
  return DISP_E_UNKNOWNNAME;
}

HRESULT Object::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* info, UINT*) {
  if (id < 1 || static_cast<std::size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
  // Initialised, not cleared: the caller's result may hold garbage on entry.
  if (result) VariantInit(result);
  try {
    const Args args(params, flags);
    VARIANT ignored;
    VariantInit(&ignored);
    // call() can write a result even when the caller wants none; clearing the spare VARIANT then
    // releases the object or string put there.
    call(static_cast<std::size_t>(id - 1), flags, args, result ? result : &ignored);
    VariantClear(&ignored);
    return S_OK;
  } catch (const Refusal& r) {
    if (info) {
      *info = EXCEPINFO{};
      info->bstrSource = SysAllocString(L"Excel stand-in");
      info->bstrDescription = SysAllocString(r.description.c_str());
      info->scode = DISP_E_EXCEPTION;
    }
    return DISP_E_EXCEPTION;
  }
}

void ReturnObject(VARIANT* result, Object* object) {
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
}

void ReturnNothing(VARIANT* result) {
  result->vt = VT_DISPATCH;
  // A null VT_DISPATCH is what VBA sees as Nothing.
  result->pdispVal = nullptr;
}

void ReturnInt(VARIANT* result, long value) {
  result->vt = VT_I4;
  result->lVal = value;
}

void ReturnBool(VARIANT* result, bool value) {
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void ReturnText(VARIANT* result, const std::string& utf8) {
  const std::wstring wide = win::Widen(utf8);
  result->vt = VT_BSTR;
  result->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

}  // namespace vlrs::standin
