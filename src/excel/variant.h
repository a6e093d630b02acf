#pragma once
#include <oaidl.h>

#include <string>
#include <string_view>

namespace vlrs::excel {

// A VARIANT that clears itself.
class Variant {
 public:
  Variant() { VariantInit(&v_); }
  Variant(const Variant& o) : Variant() { VariantCopy(&v_, const_cast<VARIANT*>(&o.v_)); }
  Variant& operator=(const Variant& o) {
    if (this != &o) VariantCopy(&v_, const_cast<VARIANT*>(&o.v_));
    return *this;
  }
  ~Variant() { VariantClear(&v_); }

  static Variant Int(long value);
  static Variant Bool(bool value);
  static Variant Double(double value);
  static Variant Text(std::string_view utf8);
  // Takes a reference of its own.
  static Variant Dispatch(IDispatch* object);
  // An argument left out.
  static Variant Missing();

  VARIANT& raw() { return v_; }
  const VARIANT& raw() const { return v_; }
  VARTYPE type() const { return v_.vt; }

  // Conversions as the automation rules make them; RuntimeError (type mismatch) when they cannot.
  long toInt() const;
  bool toBool() const;
  double toDouble() const;
  std::string toText() const;
  // The object (a new reference), nothing when this holds none.
  IDispatch* toDispatch() const;

 private:
  VARIANT v_;
};

}  // namespace vlrs::excel
