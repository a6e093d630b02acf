#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vlrs::sim {

// The fields of a form-encoded body as an ASP page reads them: pairs split at "&" and at the first
// "=", names and values form-decoded ("+" and %XX), names looked up without regard to letter case,
// the first of repeated names wins. Values are the raw decoded bytes (Windows-1252 from our client).
// A value that needs no decoding stays a view into the encoded text (a bulk post's number list is
// tens of megabytes), so the form is valid while that text lives.
class FormFields {
 public:
  FormFields() = default;
  static FormFields Parse(std::string_view encoded);
  // A page reads the form only when the body is declared form-encoded; any other body gives no fields.
  static FormFields FromBody(std::string_view contentType, std::string_view body);

  std::optional<std::string> get(std::string_view name) const;
  // The same without a copy, valid while the form lives: for the large fields of a bulk send.
  std::optional<std::string_view> view(std::string_view name) const;
  // The value as it came, before decoding.
  std::optional<std::string_view> encoded(std::string_view name) const;
  bool has(std::string_view name) const { return get(name).has_value(); }
  // The decoded value converted to UTF-8, empty when absent.
  std::string text(std::string_view name) const;

 private:
  struct Field {
    std::string name;
    std::string_view encoded;
    bool needsDecoding = false;                  // the encoded value holds a "+" or "%"
    mutable std::optional<std::string> decoded;  // once asked for
  };
  const Field* find(std::string_view name) const;
  std::vector<Field> fields_;
};

bool IsFormContentType(std::string_view contentType);

// Every pair of a form-encoded text, decoded, in order.
std::vector<std::pair<std::string, std::string>> FormPairs(std::string_view encoded);

}  // namespace vlrs::sim
