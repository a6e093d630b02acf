#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vlrs {

class ZipEntryStream;

// The attributes of one element, looked up by local name (the part after any "prefix:"), so "r:id" is
// found as "id". They come either as expat hands them over (name, value, ..., null) or as a list of
// local names and values the content scanner read.
class XmlAttributes {
 public:
  using Pair = std::pair<std::string_view, std::string_view>;
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  XmlAttributes(const Pair* list, std::size_t count) : list_(list), count_(count) {}
  std::optional<std::string_view> get(std::string_view localName) const;
  // Calls fn(localName, value) for every attribute, in document order: one pass for readers that want
  // several attributes of an element met millions of times.
  template <typename Fn>
  void forEach(Fn&& fn) const {
    if (pairs_ != nullptr) {
      for (const char** p = pairs_; p[0] != nullptr; p += 2) fn(LocalNameOf(p[0]), std::string_view(p[1]));
      return;
    }
    for (std::size_t i = 0; i < count_; ++i) fn(list_[i].first, list_[i].second);
  }
  static std::string_view LocalNameOf(const char* qualified);
  static std::string_view LocalNameOf(std::string_view qualified);

 private:
  const char** pairs_ = nullptr;
  const Pair* list_ = nullptr;
  std::size_t count_ = 0;
};

// Receives the events of one part. Handlers may throw; the parse stops and the exception comes out of
// ParseXmlPart unchanged.
class XmlContentHandler {
 public:
  virtual ~XmlContentHandler() = default;
  virtual void startElement(std::string_view localName, const XmlAttributes& attributes) = 0;
  virtual void endElement(std::string_view localName) = 0;
  virtual void characters(std::string_view text) = 0;
  // An element whose whole content is one child without attributes holding plain text, such as a
  // cell's <c r="B2"><v>7</v></c>, read in one go by the content scanner: a handler that meets
  // millions of them may take them in one call. `text` needs no decoding. By default the same
  // events come one by one.
  virtual void textLeafElement(std::string_view localName, const XmlAttributes& attributes,
                               std::string_view childLocalName, std::string_view text);
};

struct XmlParseOptions {
  // The content of the first element of this local name (a worksheet's "sheetData") is read by the
  // content scanner instead of expat, which takes over again at the first thing the scanner does not
  // read itself; empty: expat reads everything. The handler sees the same events either way.
  std::string_view scannedElement;
  std::size_t chunkBytes = std::size_t{1} << 18;  // how much is handed to the parsers at a time
  std::size_t* scannedBytes = nullptr;            // when set, receives how many bytes the scanner read
};

// Parses a part as it is unpacked, a chunk at a time, so a part of any size is never held whole.
// Document type and entity declarations are refused (workbook parts never have them, and they are
// how entity expansion attacks start). Errors are RuntimeErrors naming `file` and the part.
void ParseXmlPart(ZipEntryStream& stream, XmlContentHandler& handler, const std::filesystem::path& file,
                  const XmlParseOptions& options = {});
// The same for a part already in memory (tests, tiny parts).
void ParseXmlText(std::string_view xml, XmlContentHandler& handler, const std::filesystem::path& file,
                  std::string_view partName, const XmlParseOptions& options = {});

}  // namespace vlrs
