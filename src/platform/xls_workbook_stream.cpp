#include "platform/xls_workbook_stream.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/number_format.h"
#include "platform/biff_records.h"
#include "platform/file_structure_error.h"
#include "platform/workbook_date_serial.h"
#include "platform/workbook_file_error.h"
#include "platform/xls_code_page.h"

namespace vlrs {

namespace {

namespace rec {
// BLANK, MULBLANK, ROW and PANE are passed over with every record not named here: a blank cell holds
// nothing a message reads.
constexpr std::uint16_t kFormula = 0x0006, kEof = 0x000A, kNote = 0x001C, kName = 0x0018, kDateMode = 0x0022,
                        kFilePass = 0x002F, kFont = 0x0031, kCodePage = 0x0042, kWindow1 = 0x003D,
                        kObj = 0x005D, kColInfo = 0x007D, kBoundSheet = 0x0085, kMulRk = 0x00BD,
                        kRString = 0x00D6, kXf = 0x00E0, kMergedCells = 0x00E5, kSst = 0x00FC,
                        kLabelSst = 0x00FD, kCondFmt = 0x01B0, kDv = 0x01BE, kHlink = 0x01B8,
                        kNumber = 0x0203, kLabel = 0x0204, kBoolErr = 0x0205, kString = 0x0207,
                        kWindow2 = 0x023E, kRk = 0x027E, kFormat = 0x041E, kBof = 0x0809, kArray = 0x0221,
                        kTable = 0x0236, kShrFmla = 0x04BC;
}  // namespace rec

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kBiff5 = 0x0500;
constexpr int kColumns = 256;

[[noreturn]] void Damaged(const std::string& what) {
  throw FileStructureError("the file is damaged (" + what + ")");
}

struct SheetEntry {
  std::string name;
  std::uint32_t offset = 0;
  std::uint8_t hidden = 0;
  std::uint8_t kind = 0;  // 0 worksheet, 1 macro sheet, 2 chart, 6 module
};

struct Font {
  bool bold = false;
  bool italic = false;
  bool plain = true;  // no underline or strike-out
};

struct CellStyle {
  std::string format = "General";
  bool isDate = false;
  bool bold = false;
  bool italic = false;
  bool plainFont = true;
};

double RkNumber(std::uint32_t rk) {
  double value = 0;
  if ((rk & 0x02) != 0) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) != 0 ? value / 100 : value;
}

std::string ErrorText(std::uint8_t code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    default:
      return "#N/A";
  }
}

class XlsStreamReader {
 public:
  XlsStreamReader(std::string_view stream, WorkbookSink& sink, std::uint64_t maxCells)
      : stream_(stream), sink_(sink), maxCells_(maxCells), budget_(maxCells) {}

  WorkbookFeatures read() {
    readGlobals();
    buildStyles();
    int position = 0;
    int activePosition = 0;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
      const SheetEntry& entry = sheets_[i];
      if (entry.kind == 1 || entry.kind == 6) {
        features_.add(UnkeptFeature::Macros);
        continue;
      }
      sink_.beginSheet(entry.name);
      ++position;
      if (i == activeTab_) activePosition = position;
      if (entry.hidden != 0) sink_.hideSheet();
      if (entry.kind == 2) {
        features_.add(UnkeptFeature::ChartSheets);
        continue;
      }
      readSheet(entry);
    }
    if (position == 0) throw FileStructureError("the workbook has no sheets");
    if (activePosition > 0) sink_.activateSheet(activePosition);
    return features_;
  }

 private:
  std::string text(BiffFieldReader& f, int countBytes) {
    return biff8_ ? f.unicodeString(countBytes) : f.byteString(countBytes, *codePage_);
  }

  void readGlobals() {
    BiffRecordReader reader(stream_, 0);
    auto bof = reader.next();
    if (!bof || bof->type != rec::kBof || bof->segments[0].size() < 4) {
      throw FileStructureError(
          "its workbook stream does not start as one; it is not an Excel 97-2003 workbook");
    }
    BiffFieldReader head(*bof);
    const std::uint16_t version = head.u16();
    if (version != kBiff8 && version != kBiff5) {
      throw FileStructureError("it was written in a format older than Excel 95, which cannot be read");
    }
    biff8_ = version == kBiff8;
    codePage_ = std::make_unique<XlsCodePage>(1252);
    while (auto r = reader.next()) {
      BiffFieldReader f(*r);
      switch (r->type) {
        case rec::kEof:
          return;
        case rec::kFilePass:
          throw FileStructureError(
              "it is password-protected or encrypted; save it without a password and open it again");
        case rec::kCodePage:
          codePage_ = std::make_unique<XlsCodePage>(f.u16());
          break;
        case rec::kDateMode:
          date1904_ = f.u16() != 0;
          break;
        case rec::kWindow1:
          f.skip(10);
          activeTab_ = f.u16();
          break;
        case rec::kFont: {
          f.skip(2);
          const std::uint16_t flags = f.u16();
          f.skip(2);
          const std::uint16_t weight = f.u16();
          f.skip(2);
          const std::uint8_t underline = f.u8();
          fonts_.push_back(Font{weight >= 700, (flags & 0x02) != 0, (flags & 0x08) == 0 && underline == 0});
          break;
        }
        case rec::kFormat: {
          const std::uint16_t id = f.u16();
          formats_[id] = biff8_ ? f.unicodeString(2) : f.byteString(1, *codePage_);
          break;
        }
        case rec::kXf: {
          const std::uint16_t font = f.u16();
          const std::uint16_t format = f.u16();
          xfs_.push_back({font, format});
          break;
        }
        case rec::kBoundSheet: {
          SheetEntry e;
          e.offset = f.u32();
          e.hidden = f.u8() & 0x03;
          e.kind = f.u8();
          e.name = text(f, 1);
          sheets_.push_back(std::move(e));
          break;
        }
        case rec::kSst:
          readSst(*r);
          break;
        case rec::kName:
          features_.add(UnkeptFeature::DefinedNames);
          break;
        default:
          break;
      }
    }
    Damaged("its workbook part has no end");
  }

  void readSst(const BiffRecord& r) {
    BiffFieldReader f(r);
    f.skip(4);
    const std::uint32_t declared = f.u32();
    // The declared count only bounds the loop: the strings themselves must be there.
    strings_.reserve(std::min<std::size_t>(declared, stream_.size() / 3));
    for (std::uint32_t i = 0; i < declared && !f.atEnd(); ++i) strings_.push_back(f.unicodeString(2));
  }

  void buildStyles() {
    styles_.reserve(xfs_.size());
    std::unordered_map<std::uint16_t, std::pair<std::string, bool>> known;
    for (const auto& [fontIndex, formatId] : xfs_) {
      CellStyle style;
      // Font 4 does not exist in these files: the indexes skip it.
      const std::size_t font = fontIndex >= 4 ? fontIndex - 1u : fontIndex;
      if (font < fonts_.size()) {
        style.bold = fonts_[font].bold;
        style.italic = fonts_[font].italic;
        style.plainFont = fonts_[font].plain;
      }
      auto it = known.find(formatId);
      if (it == known.end()) {
        const auto custom = formats_.find(formatId);
        std::string code = custom != formats_.end() ? custom->second : BuiltinNumberFormat(formatId);
        const bool isDate = IsDateTimeFormat(code);
        it = known.emplace(formatId, std::make_pair(std::move(code), isDate)).first;
      }
      style.format = it->second.first;
      style.isDate = it->second.second;
      styles_.push_back(std::move(style));
    }
  }

  void readSheet(const SheetEntry& entry) {
    if (entry.offset >= stream_.size()) Damaged("a sheet starts beyond the end of the workbook stream");
    BiffRecordReader reader(stream_, entry.offset);
    auto bof = reader.next();
    if (!bof || bof->type != rec::kBof) Damaged("a sheet does not start where the workbook says");
    int depth = 0;  // charts drawn on the sheet come as nested parts
    pendingString_.reset();
    while (auto r = reader.next()) {
      if (r->type == rec::kBof) {
        ++depth;
        continue;
      }
      if (r->type == rec::kEof) {
        if (depth-- == 0) break;
        continue;
      }
      if (depth > 0) continue;
      // Shared and array formulas sit between a formula and the STRING record with its text.
      const bool betweenFormulaAndText = r->type == rec::kString || r->type == rec::kShrFmla ||
                                         r->type == rec::kArray || r->type == rec::kTable;
      if (!betweenFormulaAndText && pendingString_) {
        emit(pendingString_->first, pendingString_->second, CellValue::Text(""));
        pendingString_.reset();
      }
      readSheetRecord(*r);
    }
    if (pendingString_) emit(pendingString_->first, pendingString_->second, CellValue::Text(""));
    pendingString_.reset();
  }

  std::pair<int, int> cellAt(BiffFieldReader& f) {
    const int row = f.u16();
    const int column = f.u16();
    if (column >= kColumns) Damaged("a cell lies beyond the last column");
    return {row + 1, column + 1};
  }

  void readSheetRecord(const BiffRecord& r) {
    BiffFieldReader f(r);
    switch (r.type) {
      case rec::kNumber: {
        const auto [row, column] = cellAt(f);
        const std::uint16_t xf = f.u16();
        number(row, column, xf, f.f64());
        break;
      }
      case rec::kRk: {
        const auto [row, column] = cellAt(f);
        const std::uint16_t xf = f.u16();
        number(row, column, xf, RkNumber(f.u32()));
        break;
      }
      case rec::kMulRk: {
        const int row = f.u16() + 1;
        int column = f.u16();
        // Six bytes a cell and the last column at the end.
        while (f.leftInSegment() >= 8) {
          if (column >= kColumns) Damaged("a cell lies beyond the last column");
          const std::uint16_t xf = f.u16();
          number(row, ++column, xf, RkNumber(f.u32()));
        }
        break;
      }
      case rec::kLabelSst: {
        const auto [row, column] = cellAt(f);
        const std::uint16_t xf = f.u16();
        const std::uint32_t index = f.u32();
        if (index >= strings_.size()) {
          Damaged("a cell refers to shared string " + std::to_string(index + 1) + " of " +
                  std::to_string(strings_.size()));
        }
        emit(row, column, xf, CellValue::Text(strings_[index]));
        break;
      }
      case rec::kLabel:
      case rec::kRString: {
        const auto [row, column] = cellAt(f);
        const std::uint16_t xf = f.u16();
        emit(row, column, xf, CellValue::Text(biff8_ ? f.unicodeString(2) : f.byteString(2, *codePage_)));
        break;
      }
      case rec::kBoolErr: {
        const auto [row, column] = cellAt(f);
        const std::uint16_t xf = f.u16();
        const std::uint8_t value = f.u8();
        const bool isError = f.u8() != 0;
        emit(row, column, xf, isError ? CellValue::Error(ErrorText(value)) : CellValue::Boolean(value != 0));
        break;
      }
      case rec::kFormula:
        formula(f);
        break;
      case rec::kString:
        if (pendingString_) {
          const auto [row, column] = pendingString_->first;
          const std::uint16_t xf = pendingString_->second;
          pendingString_.reset();
          emit({row, column}, xf, CellValue::Text(biff8_ ? f.unicodeString(2) : f.byteString(2, *codePage_)));
        }
        break;
      case rec::kColInfo: {
        const int first = f.u16();
        const int last = f.u16();
        const double width = f.u16() / 256.0;
        f.skip(2);
        const std::uint16_t options = f.u16();
        for (int c = first; c <= last && c < kColumns; ++c) {
          sink_.columnWidth(c + 1, width, (options & 0x01) != 0);
        }
        break;
      }
      case rec::kMergedCells:
        features_.add(UnkeptFeature::MergedCells);
        break;
      case rec::kNote:
        features_.add(UnkeptFeature::Comments);
        break;
      case rec::kObj:
        features_.add(UnkeptFeature::Charts);
        break;
      case rec::kHlink:
        features_.add(UnkeptFeature::Hyperlinks);
        break;
      case rec::kCondFmt:
        features_.add(UnkeptFeature::ConditionalFormatting);
        break;
      case rec::kDv:
        features_.add(UnkeptFeature::DataValidation);
        break;
      case rec::kWindow2:
        if ((f.u16() & 0x0008) != 0) features_.add(UnkeptFeature::FrozenPanes);
        break;
      default:
        break;
    }
  }

  void formula(BiffFieldReader& f) {
    const auto [row, column] = cellAt(f);
    const std::uint16_t xf = f.u16();
    std::uint8_t result[8];
    for (auto& b : result) b = f.u8();
    features_.add(UnkeptFeature::Formulas);
    if (result[6] != 0xFF || result[7] != 0xFF) {
      double value = 0;
      std::uint64_t bits = 0;
      for (int i = 7; i >= 0; --i) bits = (bits << 8) | result[i];
      std::memcpy(&value, &bits, sizeof value);
      number(row, column, xf, value);
      return;
    }
    switch (result[0]) {
      case 0:  // the text follows in a STRING record
        pendingString_ = std::make_pair(std::make_pair(row, column), xf);
        break;
      case 1:
        emit(row, column, xf, CellValue::Boolean(result[2] != 0));
        break;
      case 2:
        emit(row, column, xf, CellValue::Error(ErrorText(result[2])));
        break;
      default:
        emit(row, column, xf, CellValue::Text(""));
        break;
    }
  }

  void number(int row, int column, std::uint16_t xf, double value) {
    if (!std::isfinite(value)) {
      emit(row, column, xf, CellValue::Error("#NUM!"));
      return;
    }
    if (xf < styles_.size() && styles_[xf].isDate) {
      if (const auto date = DateFromFileSerial(value, date1904_)) {
        emit(row, column, xf, CellValue::Date(*date));
        return;
      }
    }
    emit(row, column, xf, CellValue::Number(value));
  }

  void emit(std::pair<int, int> at, std::uint16_t xf, CellValue value) {
    emit(at.first, at.second, xf, std::move(value));
  }

  void emit(int row, int column, std::uint16_t xf, CellValue value) {
    if (budget_ == 0) {
      throw FileStructureError("it has more than " + GroupedNumber(maxCells_) +
                               " cells, more than can be read");
    }
    --budget_;
    FoundCell found;
    found.value = std::move(value);
    CellLook& look = found.look;
    look.style = xf;
    if (xf < styles_.size()) {
      const CellStyle& style = styles_[xf];
      look.numberFormat = style.format;
      look.bold = style.bold;
      look.italic = style.italic;
      if (!style.plainFont) features_.add(UnkeptFeature::FillsAndBorders);
    }
    sink_.foundCell(CellAddress{row, column}, std::move(found));
  }

  std::string_view stream_;
  WorkbookSink& sink_;
  std::uint64_t maxCells_;
  std::uint64_t budget_;
  bool biff8_ = true;
  bool date1904_ = false;
  std::size_t activeTab_ = 0;
  std::unique_ptr<XlsCodePage> codePage_;
  std::vector<SheetEntry> sheets_;
  std::vector<Font> fonts_;
  std::unordered_map<std::uint16_t, std::string> formats_;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> xfs_;  // font, format
  std::vector<CellStyle> styles_;
  std::vector<std::string> strings_;
  std::optional<std::pair<std::pair<int, int>, std::uint16_t>> pendingString_;
  WorkbookFeatures features_;
};

}  // namespace

WorkbookFeatures ReadXlsWorkbookStream(std::string_view stream, WorkbookSink& sink, std::uint64_t maxCells) {
  return XlsStreamReader(stream, sink, maxCells).read();
}

}  // namespace vlrs
