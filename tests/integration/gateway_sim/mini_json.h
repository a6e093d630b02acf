#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vlrs::sim::testing {

// Just enough JSON to read the control paths' answers in tests; malformed text throws
// std::runtime_error, so a test also proves the answer is well-formed.
struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> array;
  std::vector<std::pair<std::string, Json>> object;

  static Json Parse(std::string_view text);
  bool isNull() const { return kind == Kind::Null; }
  bool has(std::string_view key) const;
  const Json& operator[](std::string_view key) const;  // throws when absent
  const Json& operator[](std::size_t i) const { return array.at(i); }
  std::size_t size() const { return kind == Kind::Array ? array.size() : object.size(); }
  long long integer() const { return static_cast<long long>(number); }
};

}  // namespace vlrs::sim::testing
