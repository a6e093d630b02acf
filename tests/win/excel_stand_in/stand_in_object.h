#pragma once
// TEST DOUBLE. The Excel stand-in's automation objects: IDispatch by member name over the in-memory
// host model, the part of Excel's object model the add-in uses. Not Excel.
#include <oaidl.h>

#include <atomic>
#include <string>
#include <vector>

namespace vlrs::standin {

// Counts the stand-in's live objects, so tests see every reference the add-in took come back.
struct Ledger {
  int live = 0;
};

// The arguments of one call, left to right, and the value of a property put.
class Args {
 public:
  Args(DISPPARAMS* params, WORD flags);
  std::size_t count() const { return args_.size(); }
  bool given(std::size_t i) const;
  long integer(std::size_t i) const;
  bool boolean(std::size_t i) const;
  std::wstring text(std::size_t i) const;
  const VARIANT& raw(std::size_t i) const { return *args_.at(i); }
  // The value a property put assigns.
  const VARIANT& value() const { return *value_; }

 private:
  std::vector<VARIANT*> args_;
  VARIANT* value_ = nullptr;
};

// Raised by a member for a call it refuses; becomes DISP_E_EXCEPTION with the description.
struct Refusal {
  std::wstring description;
};

class Object : public IDispatch {
 public:
  Object(Ledger& ledger, std::vector<std::wstring> members);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* info, UINT* badArg) override;

 protected:
  // The member at `index` of the names given at construction. A put has flags DISPATCH_PROPERTYPUT.
  virtual void call(std::size_t index, WORD flags, const Args& args, VARIANT* result) = 0;
  virtual void* extraInterface(REFIID) { return nullptr; }

  Ledger& ledger_;

 private:
  std::vector<std::wstring> members_;
  std::atomic<ULONG> refs_{1};
};

// Result helpers: each hands over a new reference or value.
void ReturnObject(VARIANT* result, Object* object);  // takes over the object's first reference
void ReturnNothing(VARIANT* result);
void ReturnInt(VARIANT* result, long value);
void ReturnBool(VARIANT* result, bool value);
void ReturnText(VARIANT* result, const std::string& utf8);

}  // namespace vlrs::standin
