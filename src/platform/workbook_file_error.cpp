/*
 * Builds the errors of the file adapters from one pattern, the quoted file name followed by the
 * reason and a full stop, so callers pass a reason without its own final stop.
 */
#include "platform/workbook_file_error.h"

namespace vlrs {

namespace {

std::string Quoted(const std::filesystem::path& file) {
  return "\"" + file.filename().string() + "\"";
}

}  // namespace

RuntimeError FileReadError(const std::filesystem::path& file, std::string_view reason) {
  return RuntimeError{kErrApplication, Quoted(file) + " cannot be read: " + std::string(reason) + "."};
}

RuntimeError FileSaveError(const std::filesystem::path& file, std::string_view reason) {
  return RuntimeError{kErrApplication, Quoted(file) + " cannot be saved: " + std::string(reason) + "."};
}

RuntimeError FileNotFoundError(const std::filesystem::path& file) {
  return RuntimeError{kErrApplication, Quoted(file) + " could not be found."};
}

std::string GroupedNumber(unsigned long long n) {
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  // The first group takes the digits left over from groups of three: 7 digits give 1, while 6
  // digits give a full 3.
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // For 1234567 lead is 1, so commas go in before digits 1 and 4.
    if (i >= lead && (i - lead) % 3 == 0 && i != 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace vlrs
