/*
 * Turns the XML events of a worksheet part into column widths and cells for the sink, and notes
 * what the model does not keep. Two flags tell whether the parse is outside the sheet data, inside
 * it or inside a cell, and within a cell collect_ decides where text goes. startCell clears the
 * state and finds the address, endCell settles value, formula and look and passes the cell on. The
 * current row and column carry over from cell to cell, because a file may leave addresses out, so
 * events must come in document order.
 */
#include "platform/xlsx_sheet_part.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cell_number_value.h"
#include "platform/workbook_date_serial.h"
#include "platform/workbook_file_error.h"
#include "platform/xlsx_cell_number.h"
#include "platform/xlsx_formula.h"
#include "platform/xlsx_text.h"
#include "platform/xlsx_workbook_part.h"

namespace vlrs {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number of an all-digit attribute; -1 when it is not one, 0 for "0"; saturates far above any
// limit so the caller's range check catches it.
long long DigitsValue(std::string_view s) {
  if (s.empty()) return -1;
  long long n = 0;
  // Eighteen nines are below the largest long long, about 9.2 times 10 to the 18th.
  if (s.size() <= 18) {  // no overflow: no need to saturate
    for (char c : s) {
      // The unsigned cast lets one comparison catch both sides of the digit range: '/' lies just
      // below '0' and becomes 255.
      const auto d = static_cast<unsigned char>(c - '0');
      if (d > 9) return -1;
      n = n * 10 + d;
    }
    return n;
  }
  for (char c : s) {
    if (!IsDigit(c)) return -1;
    // Growth stops once n reaches 100,000,000,000, so the result stays below ten times that, while
    // the loop still checks that the remaining characters are digits.
    if (n < 100'000'000'000LL) n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

XlsxSheetHandler::CellType XlsxSheetHandler::TypeOf(std::string_view t) {
  if (t.size() == 1 && t[0] == 's') return CellType::SharedString;  // nearly every text cell
  if (t == "str") return CellType::FormulaString;
  if (t == "inlineStr") return CellType::InlineString;
  if (t == "b") return CellType::Boolean;
  if (t == "e") return CellType::Error;
  if (t == "d") return CellType::IsoDate;
  return CellType::Number;  // "n", and what no writer should write
}

XlsxSheetHandler::XlsxSheetHandler(const XlsxSheetContext& context, WorkbookSink& sink,
                                   WorkbookFeatures& features, std::uint64_t& cellBudget)
    : context_(context),
      sink_(sink),
      features_(features),
      cellBudget_(cellBudget),
      sinkReadsNumbers_(sink.readsNumberTexts()) {}

// Does not return. Callers run on after it as if their check had passed, so it must keep throwing.
void XlsxSheetHandler::fail(const std::string& reason) const {
  throw FileReadError(context_.file, "sheet \"" + context_.sheetName + "\" " + reason);
}

void XlsxSheetHandler::failTooLong() const {
  fail("cell " + CellAddressText({row_, column_}) + " " + TooLongForACellReason());
}

void XlsxSheetHandler::startElement(std::string_view name, const XmlAttributes& atts) {
  // The cell state is tested first, so an element inside a cell is never taken for a row or a
  // sheet-level element. Elements within <is> go to the inline collector, and others that are not
  // known here are ignored.
  if (inCell_) {
    if (name == "v") {
      collect_ = Collect::Value;
      hasValue_ = true;
    } else if (name == "f") {
      startFormula(atts);
    } else if (name == "is") {
      sawInline_ = true;
      collect_ = Collect::Inline;
    } else if (collect_ == Collect::Inline) {
      inline_.start(name);
    }
    return;
  }
  if (inSheetData_) {
    if (name == "c") {
      startCell(atts);
    } else if (name == "row") {
      startRow(atts);
    }
    return;
  }
  if (name == "sheetData") {
    inSheetData_ = true;
  } else if (name == "mergeCell") {
    features_.add(UnkeptFeature::MergedCells);
  } else if (name == "col") {
    startColumns(atts);
  } else if (name == "hyperlink") {
    features_.add(UnkeptFeature::Hyperlinks);
  } else if (name == "conditionalFormatting") {
    features_.add(UnkeptFeature::ConditionalFormatting);
  } else if (name == "dataValidation") {
    features_.add(UnkeptFeature::DataValidation);
  } else if (name == "pane") {
    const auto state = atts.get("state");
    // A pane that is merely split is not noted.
    if (state && (*state == "frozen" || *state == "frozenSplit")) features_.add(UnkeptFeature::FrozenPanes);
  } else if (name == "legacyDrawing") {
    features_.add(UnkeptFeature::Comments);
  }
}

void XlsxSheetHandler::startColumns(const XmlAttributes& atts) {
  const long long first = DigitsValue(atts.get("min").value_or(""));
  const long long last = DigitsValue(atts.get("max").value_or(""));
  const auto width = ParseCellNumber(atts.get("width").value_or(""));
  const bool hidden = XmlTrue(atts.get("hidden").value_or(""));
  // A missing or malformed min or max reads as -1 and fails these tests, so the element is
  // skipped, as is one that gives neither a width nor a hidden state.
  if (first < 1 || last < first || (!width && !hidden)) return;
  // A range of 2 to 4 gives three calls, for columns 2, 3 and 4. The second bound keeps a huge max
  // from running on past the last column. A hidden column without a width is passed with width 0.
  for (long long c = first; c <= last && c <= kMaxFileColumns; ++c) {
    sink_.columnWidth(static_cast<int>(c), width.value_or(0), hidden);
  }
}

void XlsxSheetHandler::startRow(const XmlAttributes& atts) {
  std::optional<std::string_view> r;
  atts.forEach([&](std::string_view name, std::string_view value) {
    if (name == "r") {
      r = value;
    } else if (name == "customHeight" && XmlTrue(value)) {
      features_.add(UnkeptFeature::RowHeights);
    }
  });
  if (r) {
    const long long n = DigitsValue(*r);
    if (n < 1) fail("has a malformed row number \"" + std::string(*r) + "\"");
    if (n > kMaxRows) {
      fail("has a row beyond the last row of a worksheet (" + GroupedNumber(kMaxRows) +
           "): " + std::string(*r));
    }
    row_ = static_cast<int>(n);
  } else {
    // A row without a number follows the one before it: after row 5 comes 6. The check precedes
    // the increment, so row_ stays within the limit.
    if (row_ >= kMaxRows) fail("has more rows than a worksheet (" + GroupedNumber(kMaxRows) + ")");
    ++row_;
  }
  // The first cell without a reference then lands in column 1.
  column_ = 0;
}

void XlsxSheetHandler::startCell(const XmlAttributes& atts) {
  // These members are reused from cell to cell, so all of them have to be reset here; otherwise a
  // cell without <v> or <f> would take over the value or formula of an earlier one.
  inCell_ = true;
  collect_ = Collect::None;
  value_.clear();
  hasValue_ = false;
  formula_.clear();
  hasFormula_ = false;
  sharedIndex_.clear();
  sawInline_ = false;
  std::optional<std::string_view> r;
  type_ = CellType::Number;
  styleIndex_ = 0;
  atts.forEach([&](std::string_view name, std::string_view value) {
    // The attributes needed here all have one-letter names, so longer ones are passed over at
    // once.
    if (name.size() != 1) return;
    switch (name[0]) {
      case 'r':
        r = value;
        break;
      case 't':
        type_ = TypeOf(value);
        break;
      case 's':
        // A missing, malformed or zero index leaves style 0.
        if (const long long n = DigitsValue(value); n > 0) styleIndex_ = static_cast<std::size_t>(n);
        break;
      default:
        break;
    }
  });
  if (row_ == 0) row_ = 1;  // cells before any <row>
  // Without a reference the cell is the right-hand neighbour of the previous one.
  if (!r) {
    if (column_ >= kMaxFileColumns) {
      fail("has more columns than a worksheet (" + GroupedNumber(kMaxFileColumns) + ")");
    }
    ++column_;
    return;
  }
  // Letters then digits: "B7". Range checks come before any arithmetic can overflow.
  const std::string_view ref = *r;
  std::size_t i = 0;
  long long column = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    // Letters are digits from 1 to 26 in base 26, in either case: "AB" is 1 * 26 + 2 = 28, and
    // "XFD" goes 24, 630, 16384. Once the limit is passed the number stops growing but stays above
    // it, so the check below still rejects the reference.
    if (column <= kMaxFileColumns) column = column * 26 + ((ref[i] | 0x20) - 'a' + 1);
    ++i;
  }
  // The rest must be digits only: "B" and "B7C" give -1 here, and "7B" fails because it has no
  // leading letters.
  const long long row = DigitsValue(ref.substr(i));
  if (i == 0 || row < 1) fail("has a malformed cell reference \"" + std::string(ref) + "\"");
  if (column > kMaxFileColumns) {
    fail("has a cell beyond the last column of a worksheet (XFD): " + std::string(ref));
  }
  if (row > kMaxRows) {
    fail("has a cell beyond the last row of a worksheet (" + GroupedNumber(kMaxRows) +
         "): " + std::string(ref));
  }
  // The reference overrides the number of the enclosing row, and later cells without a reference
  // continue from this position.
  row_ = static_cast<int>(row);
  column_ = static_cast<int>(column);
}

void XlsxSheetHandler::startFormula(const XmlAttributes& atts) {
  collect_ = Collect::Formula;
  hasFormula_ = true;
  const auto t = atts.get("t");
  if (t && *t == "shared") {
    // An empty index means the formula is not shared, so a shared formula without "si" is treated
    // as an ordinary one.
    sharedIndex_.assign(atts.get("si").value_or(""));
  }
}

void XlsxSheetHandler::characters(std::string_view text) {
  // Text may come in several pieces, so each is appended and checked at once, and an overlong text
  // fails before more of it is gathered. Text outside <v>, <f> and <is> is dropped.
  switch (collect_) {
    case Collect::Value:
      if (!AppendCellText(value_, text)) failTooLong();
      break;
    case Collect::Formula:
      if (!AppendCellText(formula_, text)) {
        fail("cell " + CellAddressText({row_, column_}) + " has a formula longer than a cell can hold");
      }
      break;
    case Collect::Inline:
      inline_.characters(text);
      break;
    case Collect::None:
      break;
  }
}

void XlsxSheetHandler::textLeafElement(std::string_view name, const XmlAttributes& atts,
                                       std::string_view child, std::string_view text) {
  // Nearly every cell of a sheet: <c ...><v>...</v></c>, as startElement, characters and
  // endElement would take it.
  if (!inSheetData_ || inCell_ || name != "c" || child != "v") {
    XmlContentHandler::textLeafElement(name, atts, child, text);
    return;
  }
  startCell(atts);
  // Set even when the text is empty, as startElement sets it for any <v>.
  hasValue_ = true;
  if (!text.empty() && !AppendCellText(value_, text)) failTooLong();
  endCell();
  inCell_ = false;
}

void XlsxSheetHandler::endElement(std::string_view name) {
  if (inCell_) {
    if (name == "c") {
      endCell();
      inCell_ = false;
    } else if (name == "v" || name == "f" || name == "is") {
      // From here to the next child element, text such as whitespace belongs to nothing.
      collect_ = Collect::None;
    } else if (collect_ == Collect::Inline) {
      inline_.end(name);
    }
    return;
  }
  if (name == "sheetData") inSheetData_ = false;
}

std::uint32_t XlsxSheetHandler::sharedStringIndex() const {
  const long long index = DigitsValue(value_);
  // An empty or non-numeric index reads as -1 and fails like one that is out of range. With 3
  // strings, 0 to 2 are valid.
  if (index < 0 || static_cast<unsigned long long>(index) >= context_.sharedStrings.size()) {
    fail("cell " + CellAddressText({row_, column_}) + " refers to shared string " + value_ +
         ", but the workbook has only " + GroupedNumber(context_.sharedStrings.size()) + " shared strings");
  }
  const auto i = static_cast<std::size_t>(index);
  // The search relies on the list being ascending; a null list means no string was noted as too
  // long.
  if (context_.tooLongStrings != nullptr &&
      std::binary_search(context_.tooLongStrings->begin(), context_.tooLongStrings->end(), i)) {
    failTooLong();
  }
  return static_cast<std::uint32_t>(i);
}

// Works by the cell's declared type and may move value_ or the inline text out, so it can be
// called only once per cell.
CellValue XlsxSheetHandler::resolveValue() {
  switch (type_) {
    case CellType::SharedString:
      return {};  // endCell refers to the table instead
    case CellType::InlineString:
      // An inline string normally has its text in <is>; when that element is absent, the text of
      // <v> is used.
      if (sawInline_) {
        std::string text = inline_.take();
        if (inline_.tookTooLong()) failTooLong();
        return CellValue::Text(std::move(text));
      }
      if (!hasValue_) return {};
      DecodeXmlCharEscapes(value_);
      // characters() measured the text with its escapes still in it, so the decoded text is
      // checked again.
      if (IsTooLongForACell(value_)) failTooLong();
      return CellValue::Text(std::move(value_));
    case CellType::FormulaString:
      if (!hasValue_) return {};
      DecodeXmlCharEscapes(value_);
      if (IsTooLongForACell(value_)) failTooLong();
      return CellValue::Text(std::move(value_));
    case CellType::Boolean:
      if (!hasValue_) return {};
      return CellValue::Boolean(value_ == "1" || value_ == "true" || value_ == "TRUE");
    case CellType::Error:
      if (!hasValue_) return {};
      return CellValue::Error(std::move(value_));
    case CellType::IsoDate:
      if (!hasValue_) return {};
      // A date that cannot be parsed is kept as text, so its content is not lost.
      if (const auto date = ParseIsoDateTime(value_)) return CellValue::Date(*date);
      return CellValue::Text(std::move(value_));
    case CellType::Number:
      break;
  }
  if (!hasValue_) return {};
  // The file stores dates as plain numbers; only the cell's style tells them apart, and the
  // workbook's date system sets the day they count from.
  return CellValueOfNumberText(value_, context_.styles.style(styleIndex_).isDate, context_.date1904);
}

void XlsxSheetHandler::endCell() {
  FoundCell found;
  if (type_ == CellType::SharedString && hasValue_) {
    found.sharedString = sharedStringIndex();
  } else if (type_ == CellType::Number && hasValue_ && sinkReadsNumbers_) {
    // The sink converts the text itself, so it also gets the two facts that decide whether the
    // number is a date, and which one.
    found.numberText = value_;
    found.dateStyle = context_.styles.style(styleIndex_).isDate;
    found.date1904 = context_.date1904;
  } else {
    found.value = resolveValue();
  }
  if (hasFormula_) {
    if (!sharedIndex_.empty()) {
      if (!formula_.empty()) {
        // The cell that carries the text defines the shared formula, and a later definition with
        // the same index replaces it.
        sharedFormulas_[sharedIndex_] = SharedFormula{row_, column_, formula_};
      } else if (const auto it = sharedFormulas_.find(sharedIndex_); it != sharedFormulas_.end()) {
        // A cell with only the index takes the definition, moved by its distance from the defining
        // cell: from C2 to C5 that is 3 rows and 0 columns. The definition must have been read
        // before; without it the cell keeps just its value.
        formula_ =
            ShiftFormulaReferences(it->second.text, row_ - it->second.row, column_ - it->second.column);
      }
    }
    if (!formula_.empty()) {
      cellFormula_.assign("=");
      cellFormula_ += formula_;
      found.formula = cellFormula_;
    }
  }
  // A cell that has only a style is not passed on and takes nothing from the budget.
  if (!found.sharedString && found.value.isEmpty() && found.formula.empty() && found.numberText.empty())
    return;
  // Tested before the decrement because the counter is unsigned and would wrap around at zero.
  // With 1 left this cell is still stored and the next one fails.
  if (cellBudget_ == 0) {
    fail("takes the workbook beyond " + GroupedNumber(context_.maxCells) + " cells, more than can be read");
  }
  --cellBudget_;
  // Indexes beyond the list all mean the default style: one key for them.
  const std::size_t styles = context_.styles.cellStyles.size();
  const XlsxCellStyle& style = context_.styles.style(styleIndex_);
  // With 5 styles, index 4 stays 4 while 5 and 9 both become 5.
  found.look = CellLook{static_cast<std::uint32_t>(std::min(styleIndex_, styles)), style.formatCode,
                        style.bold, style.italic};
  sink_.foundCell(CellAddress{row_, column_}, std::move(found));
}

}  // namespace vlrs
