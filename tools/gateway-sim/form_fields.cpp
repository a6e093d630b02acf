#include "form_fields.h"

#include <algorithm>

#include "base/cp1252.h"
#include "base/text.h"
#include "gateway/url_encode.h"

namespace vlrs::sim {

std::vector<std::pair<std::string, std::string>> FormPairs(std::string_view encoded) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (encoded.empty()) return pairs;
  for (std::size_t at = 0; at <= encoded.size();) {
    const auto end = std::min(encoded.find('&', at), encoded.size());
    const auto pair = encoded.substr(at, end - at);
    at = end + 1;
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    const auto name = pair.substr(0, eq);
    const auto value = eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
    pairs.emplace_back(UrlDecode(name), UrlDecode(value));
  }
  return pairs;
}

FormFields FormFields::Parse(std::string_view encoded) {
  FormFields form;
  form.fields_ = FormPairs(encoded);
  return form;
}

FormFields FormFields::FromBody(std::string_view contentType, std::string_view body) {
  return IsFormContentType(contentType) ? Parse(body) : FormFields{};
}

std::optional<std::string> FormFields::get(std::string_view name) const {
  const auto v = view(name);
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::optional<std::string_view> FormFields::view(std::string_view name) const {
  for (const auto& [n, v] : fields_) {
    if (EqualsIgnoreCaseAscii(n, name)) return std::string_view(v);
  }
  return std::nullopt;
}

std::string FormFields::text(std::string_view name) const {
  const auto v = get(name);
  return v ? Cp1252ToUtf8(*v) : std::string{};
}

bool IsFormContentType(std::string_view contentType) {
  const std::string media = ToLowerAscii(Trim(contentType.substr(0, contentType.find(';'))));
  return media == "application/x-www-form-urlencoded";
}

}  // namespace vlrs::sim
