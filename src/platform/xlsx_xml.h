#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

class ZipEntryStream;

// The attributes of one element as expat hands them over, looked up by local name (the part after
// any "prefix:"), so "r:id" is found as "id".
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  std::optional<std::string_view> get(std::string_view localName) const;
  // Calls fn(localName, value) for every attribute, in document order: one pass for readers that want
  // several attributes of an element met millions of times.
  template <typename Fn>
  void forEach(Fn&& fn) const {
    for (const char** p = pairs_; p[0] != nullptr; p += 2) fn(LocalNameOf(p[0]), std::string_view(p[1]));
  }
  static std::string_view LocalNameOf(const char* qualified);

 private:
  const char** pairs_;
};

// Receives the events of one part. Handlers may throw; the parse stops and the exception comes out of
// ParseXmlPart unchanged.
class XmlContentHandler {
 public:
  virtual ~XmlContentHandler() = default;
  virtual void startElement(std::string_view localName, const XmlAttributes& attributes) = 0;
  virtual void endElement(std::string_view localName) = 0;
  virtual void characters(std::string_view text) = 0;
};

// Parses a part as it is unpacked, a chunk at a time, so a part of any size is never held whole.
// Document type and entity declarations are refused (workbook parts never have them, and they are
// how entity expansion attacks start). Errors are RuntimeErrors naming `file` and the part.
void ParseXmlPart(ZipEntryStream& stream, XmlContentHandler& handler, const std::filesystem::path& file);
// The same for a part already in memory (tests, tiny parts).
void ParseXmlText(std::string_view xml, XmlContentHandler& handler, const std::filesystem::path& file,
                  std::string_view partName);

}  // namespace vlrs
