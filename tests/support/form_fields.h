#pragma once
// Reading form-encoded request bodies field by field.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vlrs::testing {

// The fields of a form-encoded body, in order, values as sent (still encoded).
std::vector<std::pair<std::string, std::string>> BodyFields(std::string_view body);
std::vector<std::string> FieldNames(std::string_view body);
// The first field called `name`, as sent.
std::optional<std::string> Field(std::string_view body, std::string_view name);

}  // namespace vlrs::testing
