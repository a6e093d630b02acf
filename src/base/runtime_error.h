#pragma once
#include <stdexcept>
#include <string>

namespace vlrs {

// Error numbers as the host and the conversions raise them.
inline constexpr int kErrOverflow = 6;
inline constexpr int kErrTypeMismatch = 13;
inline constexpr int kErrSubscript = 9;
inline constexpr int kErrApplication = 1004;

// A failing operation: a number and a description that handlers show to the user.
class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, std::string description)
      : std::runtime_error(description), number_(number), description_(std::move(description)) {}
  int number() const { return number_; }
  const std::string& description() const { return description_; }

 private:
  int number_;
  std::string description_;
};

}  // namespace vlrs
