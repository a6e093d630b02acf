#pragma once
#include <oaidl.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "excel/com_ptr.h"
#include "excel/variant.h"

namespace vlrs::excel {

// Calls on an automation object by member name (GetIDsOfNames, then Invoke), as a script would.
// Every call throws RuntimeError with the object's own description of a failure.
class Late {
 public:
  Late() = default;
  explicit Late(ComPtr<IDispatch> object) : object_(std::move(object)) {}
  // Takes a reference of its own.
  static Late Of(IDispatch* object) { return Late(ComPtr<IDispatch>::share(object)); }

  IDispatch* get() const { return object_.get(); }
  explicit operator bool() const { return static_cast<bool>(object_); }

  Variant getValue(std::wstring_view member, std::initializer_list<Variant> args = {}) const;
  // A property that holds an object; RuntimeError when it holds none.
  Late getObject(std::wstring_view member, std::initializer_list<Variant> args = {}) const;
  void put(std::wstring_view member, const Variant& value, std::initializer_list<Variant> args = {}) const;
  Variant call(std::wstring_view member, std::initializer_list<Variant> args = {}) const;
  Late callObject(std::wstring_view member, std::initializer_list<Variant> args = {}) const;

 private:
  Variant invoke(std::wstring_view member, WORD flags, std::vector<Variant> args) const;
  ComPtr<IDispatch> object_;
};

}  // namespace vlrs::excel
