#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/xlsx_xml.h"

namespace vlrs {

// The text of an inline string or a shared-string item, collected the same way: used for the shared
// strings and for the inline strings (<is>) of the sheets.
class XlsxStringItemCollector {
 public:
  void start(std::string_view name);
  void end(std::string_view name);
  void characters(std::string_view text) {
    if (inText_ && phoneticDepth_ == 0) text_.append(text);
  }
  // The text so far, with its "_xHHHH_" escapes undone; resets the collector.
  std::string take();

 private:
  int phoneticDepth_ = 0;
  bool inText_ = false;
  std::string text_;
};

// Reads the shared strings part: one text per <si>, rich-text runs (<r><t>) joined, phonetic runs
// (<rPh>) left out, empty entries kept so indexes stay right.
class XlsxSharedStringsHandler : public XmlContentHandler {
 public:
  explicit XlsxSharedStringsHandler(std::vector<std::string>& out) : out_(out) {}
  void startElement(std::string_view name, const XmlAttributes& atts) override;
  void endElement(std::string_view name) override;
  void characters(std::string_view text) override;

 private:
  std::vector<std::string>& out_;
  bool inItem_ = false;
  XlsxStringItemCollector item_;
};

}  // namespace vlrs
