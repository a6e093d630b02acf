#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xlsx_xml.h"

namespace vlrs {

// What a cell's style index (the "s" attribute) means for the model.
struct XlsxCellStyle {
  std::string formatCode = "General";
  bool isDate = false;  // numbers under this format are dates or times
  bool bold = false;
  bool italic = false;
};

struct XlsxStyles {
  std::vector<XlsxCellStyle> cellStyles;  // by cellXfs index
  bool hasFillsOrBorders = false;         // colours or borders the writer does not keep

  // The style of an index; the default style when the index is beyond the list.
  const XlsxCellStyle& style(std::size_t index) const;
};

// Reads the styles part: custom number formats (<numFmt>), fonts (bold), and the cell formats (<xf> of
// <cellXfs>) that point at both.
class XlsxStylesHandler : public XmlContentHandler {
 public:
  explicit XlsxStylesHandler(XlsxStyles& out) : out_(out) {}
  void startElement(std::string_view name, const XmlAttributes& atts) override;
  void endElement(std::string_view name) override;
  void characters(std::string_view) override {}
  // Resolves the cell formats once the whole part has been read.
  void finish();

 private:
  struct Xf {
    int numFmtId = 0;
    int fontId = 0;
  };
  XlsxStyles& out_;
  std::map<int, std::string> customFormats_;
  std::vector<bool> fontBold_;
  std::vector<bool> fontItalic_;
  std::vector<Xf> xfs_;
  bool inNumFmts_ = false;
  bool inFonts_ = false;
  bool inFont_ = false;
  bool inCellXfs_ = false;
  int fills_ = 0;
  int borders_ = 0;
  bool inFills_ = false;
  bool inBorders_ = false;
};

}  // namespace vlrs
