/*
 * Builds the list of cell styles that a cell's style index looks up. While the part is parsed,
 * flags for the open container elements decide which children count, and number formats, font
 * flags and cell formats are gathered separately. The finish step joins them by id, so it has to
 * run after the parse and before any lookup. An index past the end of the list gets a shared
 * default style instead of failing.
 */
#include "platform/xlsx_styles.h"

#include <cstdlib>

#include "host/number_format.h"
#include "platform/xlsx_workbook_part.h"

namespace vlrs {

namespace {

int IntAttribute(const XmlAttributes& atts, std::string_view name) {
  const auto v = atts.get(name);
  if (!v) return 0;
  const long n = std::strtol(std::string(*v).c_str(), nullptr, 10);
  // Negative numbers and those above 1,000,000 become 0, as do missing and non-numeric values, so
  // "-3" and "2000000" both read as 0.
  return n < 0 || n > 1'000'000 ? 0 : static_cast<int>(n);
}

// Two fills (none, gray125) and one border are what every styles part starts with.
constexpr int kDefaultFills = 2;
constexpr int kDefaultBorders = 1;

}  // namespace

const XlsxCellStyle& XlsxStyles::style(std::size_t index) const {
  static const XlsxCellStyle kDefault{};
  return index < cellStyles.size() ? cellStyles[index] : kDefault;
}

void XlsxStylesHandler::startElement(std::string_view name, const XmlAttributes& atts) {
  if (name == "numFmts") {
    inNumFmts_ = true;
  } else if (name == "numFmt" && inNumFmts_) {
    const auto code = atts.get("formatCode");
    if (code) customFormats_[IntAttribute(atts, "numFmtId")] = std::string(*code);
  } else if (name == "fonts") {
    inFonts_ = true;
  } else if (name == "font" && inFonts_) {
    inFont_ = true;
    // Each <font> adds one entry to both vectors, which keeps them equally long and lets a fontId
    // index either; <b> and <i> then change the last entry.
    fontBold_.push_back(false);
    fontItalic_.push_back(false);
  } else if (name == "b" && inFont_) {
    const auto val = atts.get("val");
    // A bare <b/> means bold, while val="0" turns it off.
    fontBold_.back() = !val || XmlTrue(*val);
  } else if (name == "i" && inFont_) {
    const auto val = atts.get("val");
    fontItalic_.back() = !val || XmlTrue(*val);
  } else if (name == "cellXfs") {
    inCellXfs_ = true;
  } else if (name == "xf" && inCellXfs_) {
    // Position in xfs_ is the style index, so an <xf> outside <cellXfs> must not be added: it
    // would shift every later index.
    xfs_.push_back(Xf{IntAttribute(atts, "numFmtId"), IntAttribute(atts, "fontId")});
  } else if (name == "fills") {
    inFills_ = true;
  } else if (name == "fill" && inFills_) {
    ++fills_;
  } else if (name == "borders") {
    inBorders_ = true;
  } else if (name == "border" && inBorders_) {
    ++borders_;
  }
}

void XlsxStylesHandler::endElement(std::string_view name) {
  if (name == "numFmts") {
    inNumFmts_ = false;
  } else if (name == "fonts") {
    inFonts_ = false;
  } else if (name == "font") {
    inFont_ = false;
  } else if (name == "cellXfs") {
    inCellXfs_ = false;
  } else if (name == "fills") {
    inFills_ = false;
  } else if (name == "borders") {
    inBorders_ = false;
  }
}

void XlsxStylesHandler::finish() {
  out_.cellStyles.clear();
  out_.cellStyles.reserve(xfs_.size());
  for (const Xf& xf : xfs_) {
    XlsxCellStyle style;
    const auto custom = customFormats_.find(xf.numFmtId);
    // A code defined in the part wins over the built-in one with the same id.
    style.formatCode = custom != customFormats_.end() ? custom->second : BuiltinNumberFormat(xf.numFmtId);
    if (style.formatCode.empty()) style.formatCode = "General";
    style.isDate = IsDateTimeFormat(style.formatCode);
    // A fontId past the fonts read leaves the style plain: with 2 fonts, id 2 fails the size
    // check.
    style.bold = xf.fontId >= 0 && static_cast<std::size_t>(xf.fontId) < fontBold_.size() &&
                 fontBold_[static_cast<std::size_t>(xf.fontId)];
    style.italic = xf.fontId >= 0 && static_cast<std::size_t>(xf.fontId) < fontItalic_.size() &&
                   fontItalic_[static_cast<std::size_t>(xf.fontId)];
    out_.cellStyles.push_back(std::move(style));
  }
  out_.hasFillsOrBorders = fills_ > kDefaultFills || borders_ > kDefaultBorders;
}

}  // namespace vlrs
