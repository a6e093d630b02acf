#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xlsx_xml.h"

namespace vlrs {

// Where a byte of a part is, as expat counts it: lines from 1, columns (characters) from 0.
struct XmlTextPosition {
  std::uint64_t line = 1;
  std::uint64_t column = 0;
  // Moves past `bytes` of well-formed UTF-8 ("\r\n", "\r" and "\n" each end a line).
  void advance(std::string_view bytes);
};

// Reads the content of one element far faster than expat: start and end tags with attributes in
// either quote, text and line ends, the five predefined entities and character references, prefixed
// names, all checked as strictly as expat checks them. It reads only what it is sure of: at anything
// else (comments, CDATA, processing instructions, a name that is not ASCII, the end of the element,
// anything malformed) it stops before it and hands the rest of the part to expat,
// which then reads or refuses it as it would have from the start. Events go to the handler as they
// are read, never for a token only partly read.
class XmlContentScanner {
 public:
  enum class Stop { NeedMore, HandOver };
  struct Result {
    std::size_t consumed = 0;  // bytes read; the rest is the unfinished token or what expat must read
    Stop stop = Stop::NeedMore;
  };

  // `open`: the qualified names of the elements open where scanning starts, outermost first; the
  // scanner hands over at the end tag of the last of them.
  XmlContentScanner(XmlContentHandler& handler, std::vector<std::string> open);

  // Reads what it can of `bytes` (the unfinished token of the call before, then new bytes). `last`:
  // nothing follows, so an unfinished token goes to expat.
  Result scan(std::string_view bytes, bool last);
  // The elements open now, outermost first.
  std::vector<std::string> openElements() const;

 private:
  enum class Step { Done, NeedMore, HandOver };
  static constexpr std::size_t kMaxAttributes = 32;

  Step text(std::string_view bytes, std::size_t& pos);
  Step tag(std::string_view bytes, std::size_t& pos);
  Step endTag(std::string_view bytes, std::size_t& pos);
  Step startTag(std::string_view bytes, std::size_t& pos);

  XmlContentHandler& handler_;
  std::vector<std::string> stack_;  // qualified names; stack_[0, depth_) are open
  std::size_t depth_ = 0;
  std::size_t baseDepth_ = 0;                                     // the elements open when scanning started
  std::array<XmlAttributes::Pair, kMaxAttributes> attributes_{};  // local names and values
  std::array<std::string_view, kMaxAttributes> qualified_{};      // the names as written
  std::array<std::string, kMaxAttributes> decoded_;  // values with references or white space to turn
};

}  // namespace vlrs
