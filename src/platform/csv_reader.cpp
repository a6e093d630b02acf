/*
 * Bytes of a comma-separated file become typed cells in a sink, without the whole file being held
 * in memory. ReadCsv reads chunks and passes them to a parser whose state carries over from one
 * chunk to the next, so a field, a doubled quote or a CRLF may be split between them. Each
 * completed field that is not empty is brought to UTF-8, typed by CsvFieldCell and sent on at
 * once. An error can therefore come after the sink has already received earlier cells.
 */
#include "platform/csv_reader.h"

#include <fstream>
#include <string>

#include "base/cp1252.h"
#include "base/number_text.h"
#include "base/utf8.h"
#include "host/number_format.h"
#include "host/typed_input.h"
#include "platform/workbook_file_error.h"

namespace vlrs {

namespace {

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Step step = DecodeUtf8At(s, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

// A streaming RFC 4180 parser: fields and record ends go to the sink as they complete.
class CsvParser {
 public:
  // The file path, sink and options are kept as references and must outlive the parser.
  CsvParser(const std::filesystem::path& file, WorkbookSink& sink, const CsvReadOptions& options)
      : file_(file), sink_(sink), options_(options), budget_(options.maxCells) {}

  // May be called any number of times with pieces cut anywhere; finish() must follow the last one,
  // or a final record without a line end is lost.
  void feed(std::string_view data) {
    for (std::size_t i = 0; i < data.size(); ++i) {
      const char c = data[i];
      switch (state_) {
        case State::FieldStart:
          if (c == '"') {
            state_ = State::Quoted;
            fieldLine_ = line_;
            break;
          }
          state_ = State::Unquoted;
          [[fallthrough]];
        case State::Unquoted:
          if (c == ',') {
            endField();
          } else if (c == '\n' || c == '\r') {
            endRecord(c);
          } else {
            append(c);
          }
          break;
        case State::Quoted:
          if (c == '"') {
            state_ = State::QuoteInQuoted;
          } else {
            if (c == '\n') ++line_;
            append(c);
          }
          break;
        // A quote inside a quoted field is ambiguous until the next character: a second quote
        // stands for one literal quote, while a comma or line end closes the field.
        case State::QuoteInQuoted:
          if (c == '"') {
            append('"');
            state_ = State::Quoted;
          } else if (c == ',') {
            endField();
          } else if (c == '\n' || c == '\r') {
            endRecord(c);
          } else {
            // Text after a closing quote: kept, as spreadsheet programs do.
            state_ = State::Unquoted;
            append(c);
          }
          break;
        case State::AfterCarriageReturn:
          state_ = State::FieldStart;
          if (c == '\n') break;
          // At index 0 the unsigned decrement wraps, and the loop's increment brings it back to 0,
          // so the character is read again as FieldStart.
          --i;  // a lone CR ended the record; this character starts the next one
          break;
      }
    }
  }

  void finish() {
    if (state_ == State::Quoted) {
      throw FileReadError(
          file_, "a quoted field that starts on line " + std::to_string(fieldLine_) + " is never closed");
    }
    // After "a," the state is FieldStart but column_ is 1, so the empty last field still counts.
    // After a final line end column_ is 0 and no extra record appears.
    if (state_ == State::Unquoted || state_ == State::QuoteInQuoted || column_ > 0) endField();
  }

 private:
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterCarriageReturn };

  void append(char c) {
    if (field_.size() >= options_.maxFieldBytes) {
      throw FileReadError(file_, "a field on line " + std::to_string(fieldLine_) + " is longer than " +
                                     GroupedNumber(options_.maxFieldBytes) + " bytes");
    }
    field_.push_back(c);
  }

  // Empty fields, quoted ones included, move the column on but send no cell. The row limit is
  // tested only for fields with text, so blank lines past the last row are accepted.
  void endField() {
    ++column_;
    if (column_ > kMaxFileColumns) {
      throw FileReadError(file_, "line " + std::to_string(line_) + " has more than " +
                                     GroupedNumber(kMaxFileColumns) + " fields");
    }
    if (!field_.empty()) {
      if (row_ > kMaxRows) {
        throw FileReadError(file_,
                            "it has more lines than a worksheet has rows (" + GroupedNumber(kMaxRows) + ")");
      }
      // The encoding is decided field by field: a lone byte E9 makes its own field Windows-1252
      // and leaves its neighbours as UTF-8.
      if (!IsValidUtf8(field_)) field_ = Cp1252ToUtf8(field_);
      if (auto data = CsvFieldCell(field_)) {
        // Tested before the decrement, so exactly maxCells cells pass and the next one fails.
        if (budget_ == 0)
          throw FileReadError(file_, "it has more than " + GroupedNumber(options_.maxCells) +
                                         " cells, more than can be read");
        --budget_;
        sink_.cell(CellAddress{row_, column_}, std::move(*data));
      }
      field_.clear();
    }
    state_ = State::FieldStart;
    fieldLine_ = line_;
  }

  void endRecord(char c) {
    endField();
    column_ = 0;
    ++line_;
    if (row_ <= kMaxRows) ++row_;  // further lines may only be empty
    state_ = c == '\r' ? State::AfterCarriageReturn : State::FieldStart;
    fieldLine_ = line_;
  }

  const std::filesystem::path& file_;
  WorkbookSink& sink_;
  const CsvReadOptions& options_;
  std::uint64_t budget_;
  State state_ = State::FieldStart;
  std::string field_;
  int row_ = 1;
  int column_ = 0;
  long long line_ = 1;
  long long fieldLine_ = 1;
};

}  // namespace

// The typed reading is kept only if it turns back into the same text. "0091" reads as 91, which
// shows as "91", so it falls through to text.
std::optional<CellData> CsvFieldCell(std::string_view field) {
  if (field.empty()) return std::nullopt;
  CellData data;
  const TypedInput typed = InterpretTyped(field);
  if (typed.formula.empty()) {
    const std::string format = typed.numberFormat.empty() ? "General" : typed.numberFormat;
    switch (typed.value.kind()) {
      case CellValue::Kind::Number:
        if (NumberToText(typed.value.number()) == field) {
          data.value = typed.value;
          return data;
        }
        // Second chance for numbers whose plain form differs: "50%" is 0.5 in plain digits but
        // matches under its percent format, which is then stored with the value.
        if (FormatCellText(typed.value, format) == field) {
          data.value = typed.value;
          data.numberFormat = format;
          return data;
        }
        break;
      case CellValue::Kind::DateTime:
        if (FormatCellText(typed.value, format) == field) {
          data.value = typed.value;
          data.numberFormat = format;
          return data;
        }
        break;
      case CellValue::Kind::Boolean:
        if (field == "TRUE" || field == "FALSE") {
          data.value = typed.value;
          return data;
        }
        break;
      default:
        break;
    }
  }
  data.value = CellValue::Text(std::string(field));
  return data;
}

void ReadCsv(const std::filesystem::path& file, WorkbookSink& sink, const CsvReadOptions& options) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw FileNotFoundError(file);
  if (std::filesystem::is_directory(file, ec)) throw FileReadError(file, "it is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileReadError(file, "the file cannot be opened for reading");

  sink.beginSheet(file.stem().string());
  CsvParser parser(file, sink, options);
  std::string chunk(1 << 18, '\0');
  bool first = true;
  while (in) {
    // The last read usually comes up short and sets the stream's fail state, yet its gcount()
    // bytes are still parsed before the loop ends.
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    std::string_view data(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (first && data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    first = false;
    parser.feed(data);
  }
  // Checked before finish(), so a read failure inside a quoted field is reported as such and not
  // as an unclosed quote.
  if (in.bad()) throw FileReadError(file, "the file cannot be read to its end");
  parser.finish();
}

}  // namespace vlrs
