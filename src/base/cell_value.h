#pragma once
#include <string>
#include <variant>

#include "base/date_time.h"

namespace vlrs {

// An error value of a cell ("#N/A", "#DIV/0!", ...), kept by its displayed text.
struct CellError {
  std::string text;
  bool operator==(const CellError&) const = default;
};

// What a cell holds: empty, number, date-time, text, boolean or error.
class CellValue {
 public:
  enum class Kind { Empty, Number, DateTime, Text, Boolean, Error };

  CellValue() = default;
  static CellValue Number(double v) { return CellValue(Storage{v}); }
  static CellValue Date(const LocalDateTime& t) { return CellValue(Storage{t}); }
  static CellValue Text(std::string s) { return CellValue(Storage{std::move(s)}); }
  static CellValue Boolean(bool b) { return CellValue(Storage{b}); }
  static CellValue Error(std::string text) { return CellValue(Storage{CellError{std::move(text)}}); }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isEmpty() const { return kind() == Kind::Empty; }
  double number() const { return std::get<double>(v_); }
  const LocalDateTime& date() const { return std::get<LocalDateTime>(v_); }
  const std::string& text() const { return std::get<std::string>(v_); }
  bool boolean() const { return std::get<bool>(v_); }
  const CellError& error() const { return std::get<CellError>(v_); }

  bool operator==(const CellValue&) const = default;

 private:
  using Storage = std::variant<std::monostate, double, LocalDateTime, std::string, bool, CellError>;
  explicit CellValue(Storage v) : v_(std::move(v)) {}
  Storage v_;
};

// The system's conversion of a value to text: numbers by NumberToText, dates by SystemDateTimeText,
// booleans "True"/"False", errors their text ("Error 2042" style is not used), empty "".
std::string ValueToText(const CellValue& v);

}  // namespace vlrs
