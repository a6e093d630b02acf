#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/shared_string_table.h"
#include "platform/workbook_features.h"
#include "platform/workbook_sink.h"
#include "platform/xlsx_shared_strings.h"
#include "platform/xlsx_styles.h"
#include "platform/xlsx_xml.h"

namespace vlrs {

// What a worksheet part is read against.
struct XlsxSheetContext {
  const SharedStringTable& sharedStrings;
  const XlsxStyles& styles;
  bool date1904 = false;
  std::filesystem::path file;                 // named in error messages
  std::string sheetName;                      // named in error messages
  std::uint64_t maxCells = kDefaultMaxCells;  // the whole budget, named in the error when it is spent
  const std::vector<std::size_t>* tooLongStrings = nullptr;  // shared strings longer than a cell holds
};

// Turns the <sheetData> of a worksheet part into cells for the sink, as the part is parsed:
// - a cell or row without "r" continues from the one before it; <dimension> is not used;
// - t="s" shared string, "str" formula text, "inlineStr" (<is>, rich runs joined), "b", "e", "n" and
//   "d" (ISO 8601); numbers under a date format become dates in the workbook's date system;
// - a formula keeps its cached value; shared formulas are moved to each cell they cover.
// It also notes what the model does not keep (merged cells, column widths, drawings ...).
// `cellBudget` is decreased for every cell stored; reading stops with an error when it is spent.
class XlsxSheetHandler : public XmlContentHandler {
 public:
  XlsxSheetHandler(const XlsxSheetContext& context, WorkbookSink& sink, WorkbookFeatures& features,
                   std::uint64_t& cellBudget);

  void startElement(std::string_view name, const XmlAttributes& atts) override;
  void endElement(std::string_view name) override;
  void characters(std::string_view text) override;
  void textLeafElement(std::string_view localName, const XmlAttributes& attributes,
                       std::string_view childLocalName, std::string_view text) override;

 private:
  enum class Collect { None, Value, Formula, Inline };
  enum class CellType { Number, SharedString, FormulaString, InlineString, Boolean, Error, IsoDate };
  struct SharedFormula {
    int row = 0;
    int column = 0;
    std::string text;
  };

  static CellType TypeOf(std::string_view t);
  void startColumns(const XmlAttributes& atts);
  void startRow(const XmlAttributes& atts);
  void startCell(const XmlAttributes& atts);
  void startFormula(const XmlAttributes& atts);
  void endCell();
  CellValue resolveValue();
  std::uint32_t sharedStringIndex() const;  // of a t="s" cell, checked
  [[noreturn]] void fail(const std::string& reason) const;
  [[noreturn]] void failTooLong() const;

  const XlsxSheetContext& context_;
  WorkbookSink& sink_;
  WorkbookFeatures& features_;
  std::uint64_t& cellBudget_;
  const bool sinkReadsNumbers_;  // numbers go to the sink as their text

  bool inSheetData_ = false;
  bool inCell_ = false;
  int row_ = 0;     // current row, 0 before the first
  int column_ = 0;  // column of the last cell in the current row
  CellType type_ = CellType::Number;
  std::size_t styleIndex_ = 0;
  Collect collect_ = Collect::None;
  std::string value_;
  bool hasValue_ = false;
  std::string formula_;
  bool hasFormula_ = false;
  std::string cellFormula_;  // "=" and formula_, as the sink gets it
  std::string sharedIndex_;  // "si" of a shared formula, empty when none
  bool sawInline_ = false;
  XlsxStringItemCollector inline_;
  std::unordered_map<std::string, SharedFormula> sharedFormulas_;
};

}  // namespace vlrs
