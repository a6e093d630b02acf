#include "platform/xlsx_xml.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <functional>
#include <memory>

#include "platform/inflate_ahead.h"
#include "platform/workbook_file_error.h"
#include "platform/zip_archive.h"

namespace vlrs {

namespace {

constexpr int kChunkBytes = 1 << 18;
// Chunks unpacked ahead of the parser: enough to keep both threads busy, a megabyte at most.
constexpr std::size_t kChunksAhead = 4;

// One expat parser bound to a handler; expat's C callbacks must not let exceptions through, so they
// are caught here, the parser is stopped and the exception is thrown again once XML_Parse returns.
class ExpatSession {
 public:
  ExpatSession(XmlContentHandler& handler, const std::filesystem::path& file, std::string_view part)
      : parser_(XML_ParserCreate(nullptr), &XML_ParserFree), handler_(handler), file_(file), part_(part) {
    if (!parser_) throw FileReadError(file_, "there is not enough memory to read " + part_);
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), &ExpatSession::OnStart, &ExpatSession::OnEnd);
    XML_SetCharacterDataHandler(parser_.get(), &ExpatSession::OnText);
    XML_SetStartDoctypeDeclHandler(parser_.get(), &ExpatSession::OnDoctype);
    XML_SetEntityDeclHandler(parser_.get(), &ExpatSession::OnEntity);
    XML_SetParamEntityParsing(parser_.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  }

  void feed(const char* data, int length, bool last) {
    if (XML_Parse(parser_.get(), data, length, last ? XML_TRUE : XML_FALSE) == XML_STATUS_ERROR) fail();
  }

 private:
  [[noreturn]] void fail() {
    if (pending_) std::rethrow_exception(pending_);
    if (!refusal_.empty()) throw FileReadError(file_, "the part " + part_ + " " + refusal_);
    const XML_Error code = XML_GetErrorCode(parser_.get());
    const auto line = XML_GetCurrentLineNumber(parser_.get());
    const auto column = XML_GetCurrentColumnNumber(parser_.get());
    throw FileReadError(file_, "the part " + part_ + " is not well-formed XML (line " + std::to_string(line) +
                                   ", column " + std::to_string(column) + ": " + XML_ErrorString(code) + ")");
  }

  void stop(std::exception_ptr error) {
    if (!pending_) pending_ = std::move(error);
    XML_StopParser(parser_.get(), XML_FALSE);
  }

  void refuse(const char* what) {
    if (refusal_.empty()) refusal_ = what;
    XML_StopParser(parser_.get(), XML_FALSE);
  }

  template <typename Fn>
  static void Guarded(void* self, Fn&& fn) {
    auto* session = static_cast<ExpatSession*>(self);
    if (session->pending_ || !session->refusal_.empty()) return;
    try {
      fn(*session);
    } catch (...) {
      session->stop(std::current_exception());
    }
  }

  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** atts) {
    Guarded(self, [&](ExpatSession& s) {
      s.handler_.startElement(XmlAttributes::LocalNameOf(name), XmlAttributes(atts));
    });
  }
  static void XMLCALL OnEnd(void* self, const XML_Char* name) {
    Guarded(self, [&](ExpatSession& s) { s.handler_.endElement(XmlAttributes::LocalNameOf(name)); });
  }
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    Guarded(self, [&](ExpatSession& s) {
      s.handler_.characters(std::string_view(text, static_cast<std::size_t>(length)));
    });
  }
  static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<ExpatSession*>(self)->refuse(
        "contains a document type declaration, which workbook files never have");
  }
  static void XMLCALL OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                               const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<ExpatSession*>(self)->refuse(
        "contains an entity declaration, which workbook files never have");
  }

  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser_;
  XmlContentHandler& handler_;
  const std::filesystem::path& file_;
  std::string part_;
  std::exception_ptr pending_;
  std::string refusal_;
};

}  // namespace

std::string_view XmlAttributes::LocalNameOf(const char* qualified) {
  // One pass for both the end and the last ':'.
  const char* start = qualified;
  const char* p = qualified;
  for (; *p != '\0'; ++p) {
    if (*p == ':') start = p + 1;
  }
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

std::optional<std::string_view> XmlAttributes::get(std::string_view localName) const {
  for (const char** p = pairs_; p[0] != nullptr; p += 2) {
    if (LocalNameOf(p[0]) == localName) return std::string_view(p[1]);
  }
  return std::nullopt;
}

void ParseXmlPart(ZipEntryStream& stream, XmlContentHandler& handler, const std::filesystem::path& file) {
  ExpatSession session(handler, file, stream.name());
  InflateAhead chunks(stream, kChunkBytes, kChunksAhead);
  for (;;) {
    const std::string_view chunk = chunks.next();
    session.feed(chunk.data(), static_cast<int>(chunk.size()), chunk.empty());
    if (chunk.empty()) break;
  }
}

void ParseXmlText(std::string_view xml, XmlContentHandler& handler, const std::filesystem::path& file,
                  std::string_view partName) {
  ExpatSession session(handler, file, partName);
  while (xml.size() > static_cast<std::size_t>(kChunkBytes)) {
    session.feed(xml.data(), kChunkBytes, false);
    xml.remove_prefix(kChunkBytes);
  }
  session.feed(xml.data(), static_cast<int>(xml.size()), true);
}

}  // namespace vlrs
