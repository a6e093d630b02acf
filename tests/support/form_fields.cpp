/*
 * Splits a form body at '&' and at the first '=' without decoding; the name list and the lookup
 * both build on that split.
 */
#include "support/form_fields.h"

namespace vlrs::testing {

std::vector<std::pair<std::string, std::string>> BodyFields(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t start = 0;
  // `<=` keeps empty pieces: "a=1&" gives a second, nameless field, and an empty body gives one.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    // "a=b=c" becomes a and "b=c"; a piece without '=' is all name.
    fields.emplace_back(std::string(pair.substr(0, eq)),
                        eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1)));
    start = end + 1;
  }
  return fields;
}

std::vector<std::string> FieldNames(std::string_view body) {
  std::vector<std::string> names;
  for (const auto& [name, value] : BodyFields(body)) names.push_back(name);
  return names;
}

std::optional<std::string> Field(std::string_view body, std::string_view name) {
  for (auto& [n, v] : BodyFields(body)) {
    if (n == name) return v;
  }
  return std::nullopt;
}

}  // namespace vlrs::testing
