// Comma-separated files: which fields become values, the RFC 4180 reader and the writer.
#include <gtest/gtest.h>

#include <string>

#include "base/runtime_error.h"
#include "platform/csv_reader.h"
#include "platform/csv_writer.h"
#include "unit/files/files_test_support.h"

namespace vlrs {
namespace {

// A field as it stands in the file and the value it must become; the format matters only to rows
// whose field implies one, such as "50%".
struct FieldCase {
  const char* field;
  CellValue value;
  const char* format = "General";
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its field;
// without it the struct would be printed as raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << "\"" << c.field << "\"";
}

class CsvFields : public testing::TestWithParam<FieldCase> {};

// A field becomes a number, date or Boolean only in the spelling that value is written in;
// otherwise it stays text, so that leading zeros, trailing zeros or a plus sign survive.
TEST_P(CsvFields, BecomeValuesOnlyWhenNothingIsLost) {
  const auto cell = CsvFieldCell(GetParam().field);
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(cell->value, GetParam().value);
  EXPECT_EQ(cell->numberFormat, GetParam().format);
  EXPECT_TRUE(cell->formula.empty());
}

// "1.50" stays text because the number 1.5 would lose the zero, and "1e3" because 1000 is not
// written that way, while "1E+16" is the written form of its number. The 20-digit field has more
// digits than the 15 a number keeps.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CsvFields,
    testing::Values(FieldCase{"42", CellValue::Number(42)}, FieldCase{"-1.5", CellValue::Number(-1.5)},
                    FieldCase{"919876543210", CellValue::Number(919876543210.0)},
                    FieldCase{"1E+16", CellValue::Number(1e16)},
                    FieldCase{"0091987654", CellValue::Text("0091987654")},
                    FieldCase{"007", CellValue::Text("007")}, FieldCase{"0", CellValue::Number(0)},
                    FieldCase{"1.50", CellValue::Text("1.50")},
                    FieldCase{"+91 98765 43210", CellValue::Text("+91 98765 43210")},
                    FieldCase{"+919876543210", CellValue::Text("+919876543210")},
                    FieldCase{"12345678901234567890", CellValue::Text("12345678901234567890")},
                    FieldCase{" 12", CellValue::Text(" 12")}, FieldCase{"1e3", CellValue::Text("1e3")},
                    FieldCase{"50%", CellValue::Number(0.5), "0%"}));

// "12/18/2026" matches m/d/yyyy exactly, but "01/05/2024" would come back as 1/5/2024 and stays
// text. A field that starts with "=" is text as well, and the test above requires its formula to
// be empty.
INSTANTIATE_TEST_SUITE_P(
    Others, CsvFields,
    testing::Values(FieldCase{"12/18/2026", CellValue::Date(At(2026, 12, 18)), "m/d/yyyy"},
                    FieldCase{"01/05/2024", CellValue::Text("01/05/2024")},
                    FieldCase{"TRUE", CellValue::Boolean(true)},
                    FieldCase{"FALSE", CellValue::Boolean(false)}, FieldCase{"true", CellValue::Text("true")},
                    FieldCase{"=1+2", CellValue::Text("=1+2")},
                    FieldCase{"=HYPERLINK(\"x\")", CellValue::Text("=HYPERLINK(\"x\")")},
                    FieldCase{"'abc", CellValue::Text("'abc")}, FieldCase{"Acme", CellValue::Text("Acme")}));

TEST(CsvFields, EmptyFieldIsNoCell) {
  EXPECT_FALSE(CsvFieldCell("").has_value());
}

// The file name matters: the sheet is named after it and the error messages quote it. The folder
// goes away on return, also when the reader throws, while the sink keeps what was delivered.
RecordingSink ReadCsvText(const std::string& bytes, const CsvReadOptions& options = {}) {
  TempDir dir;
  RecordingSink sink;
  ReadCsv(dir.write("Clients list.csv", bytes), sink, options);
  return sink;
}

// The two markers keep a missing cell and a non-text cell apart from real text, so a wrong kind
// shows up in the comparison.
std::string TextAt(const RecordingSink& sink, int row, int column) {
  const CellData* cell = sink.find(0, row, column);
  if (cell == nullptr) return "<none>";
  return cell->value.kind() == CellValue::Kind::Text ? cell->value.text() : "<value>";
}

TEST(CsvReader, QuotingByRfc4180) {
  // A line break inside quotes does not end the row, so "plain" is in row 2 although it stands on
  // the third line of the file. The last field is four quotes: an outer pair around a doubled one,
  // which gives a single quote.
  const RecordingSink sink = ReadCsvText(
      "\"Smith, J\",\"said \"\"hi\"\"\",\"two\r\nlines\"\r\nplain,\"\",x\"y\"\r\n\"a\"b,\"\"\"\"\r\n");
  ASSERT_EQ(sink.sheets.size(), 1u);
  EXPECT_EQ(sink.sheets[0].name, "Clients list");
  EXPECT_EQ(TextAt(sink, 1, 1), "Smith, J");
  EXPECT_EQ(TextAt(sink, 1, 2), "said \"hi\"");
  EXPECT_EQ(TextAt(sink, 1, 3), "two\r\nlines");
  EXPECT_EQ(TextAt(sink, 2, 1), "plain");
  EXPECT_EQ(TextAt(sink, 2, 2), "<none>") << "an empty quoted field is an empty cell";
  EXPECT_EQ(TextAt(sink, 2, 3), "x\"y\"") << "quotes inside an unquoted field are kept";
  EXPECT_EQ(TextAt(sink, 3, 1), "ab") << "text after a closing quote is kept";
  EXPECT_EQ(TextAt(sink, 3, 2), "\"");
}

TEST(CsvReader, LineEndsBomAndEmptyLinesKeepPositions) {
  // LF, CR and CRLF each end a row, and the empty row 4 still counts, which puts "c5" in row 5.
  // Empty fields advance the column without making a cell, hence six cells in all. The last row
  // needs no line end.
  const RecordingSink sink = ReadCsvText("\xEF\xBB\xBFh1,h2\nLF\rCR\r\n\r\n,,c5\n,last,");
  EXPECT_EQ(TextAt(sink, 1, 1), "h1") << "the byte-order mark is not part of the first field";
  EXPECT_EQ(TextAt(sink, 2, 1), "LF");
  EXPECT_EQ(TextAt(sink, 3, 1), "CR");
  EXPECT_EQ(TextAt(sink, 5, 3), "c5");
  EXPECT_EQ(TextAt(sink, 6, 2), "last");
  EXPECT_EQ(sink.sheets[0].cells.size(), 6u);
}

TEST(CsvReader, Windows1252FieldsBecomeUtf8) {
  // The encoding is decided field by field: \xE9 before a comma is not valid UTF-8 and is read as
  // Windows-1252, while its neighbour on the same line is valid and kept.
  const RecordingSink sink = ReadCsvText("Caf\xE9,M\xC3\xBCller,\x80 5\n");
  EXPECT_EQ(TextAt(sink, 1, 1), "Caf\xC3\xA9");
  EXPECT_EQ(TextAt(sink, 1, 2), "M\xC3\xBCller") << "valid UTF-8 stays as it is";
  EXPECT_EQ(TextAt(sink, 1, 3), "\xE2\x82\xAC 5");
}

TEST(CsvReader, ReadsValuesAsTheCanonicalRuleSays) {
  const RecordingSink sink = ReadCsvText("0091,91,1.50\n");
  EXPECT_EQ(sink.find(0, 1, 1)->value, CellValue::Text("0091"));
  EXPECT_EQ(sink.find(0, 1, 2)->value, CellValue::Number(91));
  EXPECT_EQ(sink.find(0, 1, 3)->value, CellValue::Text("1.50"));
}

TEST(CsvReader, BadInputStopsWithAClearError) {
  // The message gives the line where the quote opens, not the end of the file, where the reader
  // notices.
  try {
    ReadCsvText("a,b\r\nc,\"open\r\nd,e\r\n");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.description(),
              "\"Clients list.csv\" cannot be read: a quoted field that starts on line 2 is never closed.");
  }
  // The second line has 11 bytes, one over the limit.
  CsvReadOptions small;
  small.maxFieldBytes = 10;
  try {
    ReadCsvText("ok\n12345678901\n", small);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.description(),
              "\"Clients list.csv\" cannot be read: a field on line 2 is longer than 10 bytes.");
  }
  try {
    // 16,384 commas separate 16,385 fields, one more than allowed.
    ReadCsvText(std::string(16384, ',') + "x\n");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.description(), "\"Clients list.csv\" cannot be read: line 1 has more than 16,384 fields.");
  }
  CsvReadOptions fewCells;
  fewCells.maxCells = 2;
  try {
    ReadCsvText("a,b,c\n", fewCells);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.description(),
              "\"Clients list.csv\" cannot be read: it has more than 2 cells, more than can be read.");
  }
  // The helper always creates its file, so the missing file is tried directly.
  RecordingSink sink;
  EXPECT_THROW(ReadCsv("/nonexistent/folder/x.csv", sink), RuntimeError);
}

struct QuoteCase {
  const char* text;
  const char* written;
};

class CsvQuoting : public testing::TestWithParam<QuoteCase> {};

TEST_P(CsvQuoting, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvQuoted(GetParam().text), GetParam().written);
}

// A comma, a quote, CR, LF or a space at either end calls for quotes, and quotes inside are
// doubled. Nothing else does, so "0091" is written bare.
INSTANTIATE_TEST_SUITE_P(Cases, CsvQuoting,
                         testing::Values(QuoteCase{"plain", "plain"}, QuoteCase{"", ""},
                                         QuoteCase{"a,b", "\"a,b\""},
                                         QuoteCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                         QuoteCase{"two\nlines", "\"two\nlines\""},
                                         QuoteCase{"cr\r", "\"cr\r\""}, QuoteCase{" pad", "\" pad\""},
                                         QuoteCase{"pad ", "\"pad \""}, QuoteCase{"0091", "0091"}));

// The cell's number format shapes the text, except that General gives a number in full and a date
// as m/d/yyyy, with the time added when it is not midnight.
TEST(CsvWriter, CellTexts) {
  EXPECT_EQ(CsvCellText(CellValue::Number(0.1234567890123), "General"), "0.1234567890123")
      << "full value, not the 11 characters General shows";
  EXPECT_EQ(CsvCellText(CellValue::Number(0.25), "0%"), "25%");
  EXPECT_EQ(CsvCellText(CellValue::Number(1234.5), "0.00"), "1234.50");
  EXPECT_EQ(CsvCellText(CellValue::Date(At(2024, 3, 5)), "General"), "3/5/2024");
  EXPECT_EQ(CsvCellText(CellValue::Date(At(2024, 3, 5, 13, 45)), "General"), "3/5/2024 1:45:00 PM");
  EXPECT_EQ(CsvCellText(CellValue::Boolean(true), "General"), "TRUE");
  EXPECT_EQ(CsvCellText(CellValue::Error("#N/A"), "General"), "#N/A");
  EXPECT_EQ(CsvCellText(CellValue::Text("0091"), "@"), "0091");
}

TEST(CsvWriter, WritesFromA1WithBomAndCrlfAndReadsBack) {
  TempDir dir;
  MemoryWorkbook book("Book1.xlsx", 1);
  MemorySheet& sheet = book.sheet(1);
  sheet.setLiteralText({1, 1}, "Name");
  sheet.setLiteralText({1, 3}, "a,b");
  sheet.setValue({3, 2}, CellValue::Number(42));
  sheet.setLiteralText({3, 4}, "0091");
  // The formula comes with its result, and the file gets the result, 84.
  sheet.setFormula({4, 1}, "=B3*2", CellValue::Number(84));
  const auto path = dir / "out.csv";
  WriteCsv(sheet, path);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Rows start at column A and end at their last filled cell: B1 and A3 appear as empty fields,
  // row 2 as an empty line, and no row is padded to the width of the longest.
  EXPECT_EQ(bytes, "\xEF\xBB\xBFName,,\"a,b\"\r\n\r\n,42,,0091\r\n84\r\n");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"out.csv"}) << "no temporary file is left";

  RecordingSink sink;
  ReadCsv(path, sink);
  EXPECT_EQ(sink.find(0, 1, 3)->value, CellValue::Text("a,b"));
  EXPECT_EQ(sink.find(0, 3, 2)->value, CellValue::Number(42));
  EXPECT_EQ(sink.find(0, 3, 4)->value, CellValue::Text("0091"));
  EXPECT_EQ(sink.find(0, 4, 1)->value, CellValue::Number(84));
}

}  // namespace
}  // namespace vlrs
