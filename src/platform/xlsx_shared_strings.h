#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/shared_string_table.h"
#include "platform/xlsx_text.h"
#include "platform/xlsx_xml.h"

namespace vlrs {

// The text of an inline string or a shared-string item, collected the same way: used for the shared
// strings and for the inline strings (<is>) of the sheets.
class XlsxStringItemCollector {
 public:
  void start(std::string_view name);
  void end(std::string_view name);
  void characters(std::string_view text) {
    if (!inText_ || phoneticDepth_ != 0 || tooLong_) return;
    if (finished_) {
      text_.clear();
      finished_ = false;
    }
    tooLong_ = !AppendCellText(text_, text);
  }
  // The text so far, with its "_xHHHH_" escapes undone; resets the collector. Empty when the text is
  // longer than a cell holds, and tookTooLong() then says so.
  std::string take();
  // The same without a copy: valid until the collector gets more text.
  std::string_view finish();
  bool tookTooLong() const { return tookTooLong_; }

 private:
  int phoneticDepth_ = 0;
  bool inText_ = false;
  bool tooLong_ = false;
  bool tookTooLong_ = false;
  bool finished_ = false;  // text_ is what finish() gave: the next text starts afresh
  std::string text_;
};

// Reads the shared strings part: one text per <si>, rich-text runs (<r><t>) joined, phonetic runs
// (<rPh>) left out, empty entries kept so indexes stay right. An item longer than a cell holds is
// kept empty and its index noted in `tooLong` (ascending): a cell that uses it is the error.
class XlsxSharedStringsHandler : public XmlContentHandler {
 public:
  XlsxSharedStringsHandler(SharedStringTable& out, std::vector<std::size_t>& tooLong)
      : out_(out), tooLong_(tooLong) {}
  void startElement(std::string_view name, const XmlAttributes& atts) override;
  void endElement(std::string_view name) override;
  void characters(std::string_view text) override;
  void textLeafElement(std::string_view localName, const XmlAttributes& attributes,
                       std::string_view childLocalName, std::string_view text) override;

 private:
  void addItem(std::string_view text, bool tooLong);

  SharedStringTable& out_;
  std::vector<std::size_t>& tooLong_;
  bool inItem_ = false;
  XlsxStringItemCollector item_;
};

}  // namespace vlrs
