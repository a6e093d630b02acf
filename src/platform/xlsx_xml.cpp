#include "platform/xlsx_xml.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/inflate_ahead.h"
#include "platform/workbook_file_error.h"
#include "platform/xml_content_scanner.h"
#include "platform/zip_archive.h"

namespace vlrs {

namespace {

// Chunks unpacked ahead of the parser: enough to keep both threads busy, a megabyte at most.
constexpr std::size_t kChunksAhead = 4;
// An unfinished token or text the scanner carries into the next chunk (more than the longest text
// a cell may hold); anything longer goes to expat.
constexpr std::size_t kMaxCarriedBytes = 1 << 20;

// Where expat's positions in a part parsed from its middle lie in the whole part: the parse starts
// with `prefixElements` start tags of `prefixChars` characters standing in for the open elements.
struct ExpatOrigin {
  XmlTextPosition at;
  std::uint64_t prefixChars = 0;
  std::size_t prefixElements = 0;
};

// One expat parser bound to a handler; expat's C callbacks must not let exceptions through, so they
// are caught here, the parser is stopped and the exception is thrown again once XML_Parse returns.
// With a scanned element it stops right after that element's start tag, so the scanner can go on.
class ExpatSession {
 public:
  ExpatSession(XmlContentHandler& handler, const std::filesystem::path& file, std::string_view part,
               std::string_view scannedElement, const ExpatOrigin* origin)
      : parser_(XML_ParserCreate(origin != nullptr ? "UTF-8" : nullptr), &XML_ParserFree),
        handler_(handler),
        file_(file),
        part_(part),
        scanned_(scannedElement) {
    if (!parser_) throw FileReadError(file_, "there is not enough memory to read " + part_);
    if (origin != nullptr) {
      origin_ = *origin;
      skipStarts_ = origin->prefixElements;
    }
    XML_SetUserData(parser_.get(), this);
    XML_SetElementHandler(parser_.get(), &ExpatSession::OnStart, &ExpatSession::OnEnd);
    XML_SetCharacterDataHandler(parser_.get(), &ExpatSession::OnText);
    XML_SetStartDoctypeDeclHandler(parser_.get(), &ExpatSession::OnDoctype);
    XML_SetEntityDeclHandler(parser_.get(), &ExpatSession::OnEntity);
    XML_SetXmlDeclHandler(parser_.get(), &ExpatSession::OnXmlDecl);
    XML_SetParamEntityParsing(parser_.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  }

  // True when the parser stopped after the scanned element's start tag.
  bool feed(const char* data, std::size_t length, bool last) {
    // The first two bytes tell the encoding, whatever the chunks.
    for (std::size_t k = 0; k < length && firstBytes_.size() < 2; ++k) {
      firstBytes_.push_back(data[k]);
      if (firstBytes_.size() == 2) {
        utf8_ = IsUtf8Start(static_cast<unsigned char>(firstBytes_[0]),
                            static_cast<unsigned char>(firstBytes_[1]));
      }
    }
    if (XML_Parse(parser_.get(), data, static_cast<int>(length), last ? XML_TRUE : XML_FALSE) ==
        XML_STATUS_ERROR) {
      if (switched_ && !pending_ && refusal_.empty()) return true;
      fail();
    }
    return false;
  }

  // Where the scanner goes on: just past the scanned element's start tag.
  // What expat was given after that tag (it may have held bytes of earlier chunks back).
  std::string_view bytesAfterSwitch() const { return afterSwitch_; }
  const XmlTextPosition& switchPosition() const { return switchPosition_; }
  std::vector<std::string> openElements() const { return open_; }

 private:
  // Expat reads a part as UTF-16 from a byte order mark or a zero byte in the first two; the scanner
  // reads UTF-8 only.
  static bool IsUtf8Start(unsigned char a, unsigned char b) {
    return a != 0 && b != 0 && !(a == 0xFE && b == 0xFF) && !(a == 0xFF && b == 0xFE);
  }

  [[noreturn]] void fail() {
    if (pending_) std::rethrow_exception(pending_);
    if (!refusal_.empty()) throw FileReadError(file_, "the part " + part_ + " " + refusal_);
    const XML_Error code = XML_GetErrorCode(parser_.get());
    std::uint64_t line = XML_GetCurrentLineNumber(parser_.get());
    std::uint64_t column = XML_GetCurrentColumnNumber(parser_.get());
    if (origin_) {
      if (line == 1 && column >= origin_->prefixChars)
        column = origin_->at.column + column - origin_->prefixChars;
      line = origin_->at.line + line - 1;
    }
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

  // Stops after the start tag of the scanned element unless it is an empty one ("<sheetData/>").
  void switchAfterThisTag() {
    int offset = 0;
    int size = 0;
    const char* buffer = XML_GetInputContext(parser_.get(), &offset, &size);
    const int count = XML_GetCurrentByteCount(parser_.get());
    if (buffer == nullptr || count < 2 || offset < 0 || offset + count > size) return;
    const std::string_view tagBytes(buffer + offset, static_cast<std::size_t>(count));
    if (tagBytes.substr(tagBytes.size() - 2) == "/>") return;
    switchPosition_ = {XML_GetCurrentLineNumber(parser_.get()), XML_GetCurrentColumnNumber(parser_.get())};
    switchPosition_.advance(tagBytes);
    // Expat copies all it is given into this buffer, so it holds everything after the tag.
    afterSwitch_.assign(buffer + offset + count, static_cast<std::size_t>(size - offset - count));
    switched_ = true;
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
      if (s.skipStarts_ > 0) {
        --s.skipStarts_;  // the stand-ins for the elements open where this parse began
        return;
      }
      const std::string_view localName = XmlAttributes::LocalNameOf(name);
      s.handler_.startElement(localName, XmlAttributes(atts));
      if (s.scanned_.empty()) return;
      s.open_.emplace_back(name);
      if (localName == s.scanned_ && s.utf8_ && !s.declaredOther_) s.switchAfterThisTag();
    });
  }
  static void XMLCALL OnEnd(void* self, const XML_Char* name) {
    Guarded(self, [&](ExpatSession& s) {
      s.handler_.endElement(XmlAttributes::LocalNameOf(name));
      if (!s.scanned_.empty() && !s.open_.empty()) s.open_.pop_back();
    });
  }
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    Guarded(self, [&](ExpatSession& s) {
      s.handler_.characters(std::string_view(text, static_cast<std::size_t>(length)));
    });
  }
  static void XMLCALL OnXmlDecl(void* self, const XML_Char*, const XML_Char* encoding, int) {
    if (encoding == nullptr) return;
    std::string folded(encoding);
    for (char& c : folded) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (folded != "UTF-8") static_cast<ExpatSession*>(self)->declaredOther_ = true;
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
  std::optional<ExpatOrigin> origin_;
  std::size_t skipStarts_ = 0;
  // Switching to the scanner.
  std::string_view scanned_;
  std::vector<std::string> open_;  // qualified names of the open elements, outermost first
  std::string firstBytes_;
  bool utf8_ = false;           // as the first two bytes tell
  bool declaredOther_ = false;  // the declaration names another encoding
  bool switched_ = false;
  std::string afterSwitch_;
  XmlTextPosition switchPosition_;
};

// One part, fed chunk by chunk: expat up to the scanned element's start tag, the scanner in it, and
// expat again for the rest from wherever the scanner handed over.
class PartParser {
 public:
  PartParser(XmlContentHandler& handler, const std::filesystem::path& file, std::string_view part,
             const XmlParseOptions& options)
      : handler_(handler), file_(file), part_(part), options_(options) {
    expat_ = std::make_unique<ExpatSession>(handler_, file_, part_, options.scannedElement, nullptr);
  }

  void feed(std::string_view chunk, bool last) {
    if (!tail_) noteChunkEnd(chunk.size());
    if (scanner_) {
      scan(chunk, last);
      return;
    }
    if (!expat_->feed(chunk.data(), chunk.size(), last) || tail_) return;
    position_ = expat_->switchPosition();
    scanner_ = std::make_unique<XmlContentScanner>(handler_, expat_->openElements());
    carried_.assign(expat_->bytesAfterSwitch());
    read_ = fed_ - carried_.size();
    expat_.reset();
    scan({}, last);
  }

 private:
  // Expat may judge a fault by where the chunks it was given ended, so the part of the input
  // handed back to it is cut where the chunks came cut. Only the ends beyond what the scanner read
  // matter (and of those before the switch, the last few: expat holds back no more than a token).
  void noteChunkEnd(std::size_t size) {
    fed_ += size;
    chunkEnds_.push_back(fed_);
    if (!scanner_ && chunkEnds_.size() > 4096)
      chunkEnds_.erase(chunkEnds_.begin(), chunkEnds_.begin() + 2048);
  }

  void scan(std::string_view chunk, bool last) {
    std::string_view bytes = chunk;
    if (!carried_.empty()) {
      carried_.append(chunk);
      // An unfinished token is read again from its start: only once it has doubled, so tiny chunks
      // cost no more than large ones.
      if (!last && carried_.size() < retryAt_) return;
      bytes = carried_;
    }
    const XmlContentScanner::Result result = scanner_->scan(bytes, last);
    if (options_.scannedBytes != nullptr) *options_.scannedBytes += result.consumed;
    position_.advance(bytes.substr(0, result.consumed));
    read_ += result.consumed;
    while (!chunkEnds_.empty() && chunkEnds_.front() <= read_) chunkEnds_.pop_front();
    const std::string_view rest = bytes.substr(result.consumed);
    if (result.stop == XmlContentScanner::Stop::NeedMore && rest.size() <= kMaxCarriedBytes) {
      retryAt_ = 2 * rest.size();
      if (carried_.empty()) {
        carried_.assign(rest);
      } else {
        carried_.erase(0, result.consumed);
      }
      return;
    }
    handOver(rest, last);
  }

  // Expat reads the rest of the part, after start tags that open the elements open now.
  void handOver(std::string_view rest, bool last) {
    ExpatOrigin origin;
    origin.at = position_;
    std::string prefix;
    for (const std::string& name : scanner_->openElements()) {
      prefix += '<';
      prefix += name;
      prefix += '>';
      ++origin.prefixElements;
    }
    XmlTextPosition prefixEnd{1, 0};
    prefixEnd.advance(prefix);
    origin.prefixChars = prefixEnd.column;
    scanner_.reset();
    auto tail = std::make_unique<ExpatSession>(handler_, file_, part_, std::string_view(), &origin);
    tail_ = true;
    tail->feed(prefix.data(), prefix.size(), false);
    std::uint64_t at = read_;
    for (const std::uint64_t end : chunkEnds_) {
      const std::string_view piece =
          rest.substr(static_cast<std::size_t>(at - read_), static_cast<std::size_t>(end - at));
      tail->feed(piece.data(), piece.size(), last && end == fed_);
      at = end;
    }
    if (at == read_) tail->feed(rest.data(), rest.size(), last);  // nothing was left
    carried_.clear();
    carried_.shrink_to_fit();
    chunkEnds_.clear();
    expat_ = std::move(tail);
  }

  XmlContentHandler& handler_;
  const std::filesystem::path& file_;
  std::string part_;
  XmlParseOptions options_;
  std::unique_ptr<ExpatSession> expat_;
  std::unique_ptr<XmlContentScanner> scanner_;
  XmlTextPosition position_;             // of the first byte the scanner has not read
  std::string carried_;                  // an unfinished token, then the chunk after it
  std::size_t retryAt_ = 0;              // carried bytes worth reading again
  std::uint64_t fed_ = 0;                // bytes of the part given to this parser
  std::uint64_t read_ = 0;               // where the scanner is in them
  std::deque<std::uint64_t> chunkEnds_;  // where chunks ended, beyond read_
  bool tail_ = false;                    // expat has the rest of the part
};

}  // namespace

void XmlContentHandler::textLeafElement(std::string_view localName, const XmlAttributes& attributes,
                                        std::string_view childLocalName, std::string_view text) {
  startElement(localName, attributes);
  startElement(childLocalName, XmlAttributes(nullptr, 0));
  if (!text.empty()) characters(text);
  endElement(childLocalName);
  endElement(localName);
}

std::string_view XmlAttributes::LocalNameOf(const char* qualified) {
  // One pass for both the end and the last ':'.
  const char* start = qualified;
  const char* p = qualified;
  for (; *p != '\0'; ++p) {
    if (*p == ':') start = p + 1;
  }
  return std::string_view(start, static_cast<std::size_t>(p - start));
}

std::string_view XmlAttributes::LocalNameOf(std::string_view qualified) {
  const std::size_t colon = qualified.rfind(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::optional<std::string_view> XmlAttributes::get(std::string_view localName) const {
  std::optional<std::string_view> found;
  forEach([&](std::string_view name, std::string_view value) {
    if (!found && name == localName) found = value;
  });
  return found;
}

void ParseXmlPart(ZipEntryStream& stream, XmlContentHandler& handler, const std::filesystem::path& file,
                  const XmlParseOptions& options) {
  PartParser parser(handler, file, stream.name(), options);
  const std::size_t chunkBytes = std::max<std::size_t>(options.chunkBytes, 1);
  const std::optional<std::uint64_t> declared = stream.declaredSize();
  if (declared && *declared <= kChunksAhead * chunkBytes) {
    // A part that says it is small is unpacked here: a thread of its own would cost more to start
    // and hand chunks over than the overlap wins. Were it to run longer than it says, it is still
    // read whole; the buffer has a floor so that costs no more than a read per 64 kB.
    constexpr std::uint64_t kFloorBytes = std::uint64_t{1} << 16;
    std::string chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(chunkBytes, std::max(*declared + 1, kFloorBytes))),
        '\0');
    for (;;) {
      const std::size_t got = stream.read(chunk.data(), chunk.size());
      parser.feed(std::string_view(chunk.data(), got), got == 0);
      if (got == 0) return;
    }
  }
  InflateAhead chunks(stream, chunkBytes, kChunksAhead);
  for (;;) {
    const std::string_view chunk = chunks.next();
    parser.feed(chunk, chunk.empty());
    if (chunk.empty()) break;
  }
}

void ParseXmlText(std::string_view xml, XmlContentHandler& handler, const std::filesystem::path& file,
                  std::string_view partName, const XmlParseOptions& options) {
  PartParser parser(handler, file, partName, options);
  const std::size_t chunkBytes = std::max<std::size_t>(options.chunkBytes, 1);
  while (xml.size() > chunkBytes) {
    parser.feed(xml.substr(0, chunkBytes), false);
    xml.remove_prefix(chunkBytes);
  }
  parser.feed(xml, true);
}

}  // namespace vlrs
