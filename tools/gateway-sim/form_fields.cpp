/*
 * Splits form-encoded text into name and value pairs and looks fields up by name. FormPairs and
 * FormFields::Parse share one splitting walk, but the first decodes everything at once, while the
 * second decodes only names and leaves each value until view, get or text asks for it.
 */
#include "form_fields.h"

#include <algorithm>

#include "base/cp1252.h"
#include "base/text.h"
#include "gateway/url_encode.h"

namespace vlrs::sim {

namespace {

// Calls take(name, value) with each pair's encoded name and value, in order.
template <class Take>
void ForEachEncodedPair(std::string_view encoded, Take take) {
  if (encoded.empty()) return;
  // "a=1&&b" gives ("a", "1") and ("b", ""): the empty piece is skipped, and a name without "="
  // gets an empty value. After the last piece, at is one past the size, which ends the loop. Only
  // the first "=" splits, so a value may contain more.
  for (std::size_t at = 0; at <= encoded.size();) {
    const auto end = std::min(encoded.find('&', at), encoded.size());
    const auto pair = encoded.substr(at, end - at);
    at = end + 1;
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    take(pair.substr(0, eq), eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
  }
}

// A value with neither sign decodes to itself, so view can hand it out without making a copy.
bool NeedsDecoding(std::string_view encoded) {
  return encoded.find('%') != std::string_view::npos || encoded.find('+') != std::string_view::npos;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> FormPairs(std::string_view encoded) {
  std::vector<std::pair<std::string, std::string>> pairs;
  ForEachEncodedPair(encoded, [&](std::string_view name, std::string_view value) {
    pairs.emplace_back(UrlDecode(name), UrlDecode(value));
  });
  return pairs;
}

FormFields FormFields::Parse(std::string_view encoded) {
  FormFields form;
  ForEachEncodedPair(encoded, [&](std::string_view name, std::string_view value) {
    Field& field = form.fields_.emplace_back();
    field.name = UrlDecode(name);
    field.encoded = value;
    field.needsDecoding = NeedsDecoding(value);
  });
  return form;
}

FormFields FormFields::FromBody(std::string_view contentType, std::string_view body) {
  return IsFormContentType(contentType) ? Parse(body) : FormFields{};
}

std::optional<std::string> FormFields::get(std::string_view name) const {
  const auto v = view(name);
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

// Names match in either case, and the first of several equal names wins; later ones stay stored
// but are not found.
const FormFields::Field* FormFields::find(std::string_view name) const {
  for (const auto& field : fields_) {
    if (EqualsIgnoreCaseAscii(field.name, name)) return &field;
  }
  return nullptr;
}

std::optional<std::string_view> FormFields::view(std::string_view name) const {
  const Field* field = find(name);
  if (!field) return std::nullopt;
  if (!field->needsDecoding) return field->encoded;
  // Decoded once and kept, so the returned view lasts only as long as this object. A const call
  // can write here, so threads sharing one object need a lock.
  if (!field->decoded) field->decoded = UrlDecode(field->encoded);
  return std::string_view(*field->decoded);
}

std::optional<std::string_view> FormFields::encoded(std::string_view name) const {
  const Field* field = find(name);
  return field ? std::optional<std::string_view>(field->encoded) : std::nullopt;
}

// Reads the decoded bytes as Windows-1252; a missing field and an empty one both give an empty
// string.
std::string FormFields::text(std::string_view name) const {
  const auto v = get(name);
  return v ? Cp1252ToUtf8(*v) : std::string{};
}

bool IsFormContentType(std::string_view contentType) {
  // Parameters such as "; charset=utf-8" are cut off first; without a ";" the whole text is
  // compared.
  const std::string media = ToLowerAscii(Trim(contentType.substr(0, contentType.find(';'))));
  return media == "application/x-www-form-urlencoded";
}

}  // namespace vlrs::sim
