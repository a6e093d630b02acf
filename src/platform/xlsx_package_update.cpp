#include "platform/xlsx_package_update.h"

#include <zip.h>

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/cell_value.h"
#include "base/runtime_error.h"
#include "host/memory_host.h"
#include "host/number_format.h"
#include "platform/workbook_atomic_file.h"
#include "platform/workbook_date_serial.h"
#include "platform/workbook_file_error.h"
#include "platform/workbook_memory_sink.h"
#include "platform/xlsx_package.h"
#include "platform/zip_archive.h"

namespace vlrs {

namespace {

constexpr std::string_view kWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr double kDays1900To1904 = 1462;

std::string ReadPart(const ZipArchive& archive, std::string_view name) {
  ZipEntryStream stream = archive.open(name);
  std::string out;
  char buffer[65536];
  while (const std::size_t n = stream.read(buffer, sizeof buffer)) out.append(buffer, n);
  return out;
}

std::string EscapeXml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
          // XML 1.0 cannot hold these; the package format writes them as _xHHHH_.
          static constexpr char kHex[] = "0123456789ABCDEF";
          out += "_x00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
          out += '_';
        } else {
          out += ch;
        }
    }
  }
  return out;
}

std::string NumberText(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string ColumnLetters(int column) {
  std::string letters;
  for (; column > 0; column = (column - 1) / 26)
    letters.insert(letters.begin(), char('A' + (column - 1) % 26));
  return letters;
}

// The prefix an element is written with ("" or "x:"), from the first start tag of that local name.
std::optional<std::string> PrefixOf(std::string_view xml, std::string_view localName) {
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    std::size_t end = at + 1;
    while (end < xml.size() && xml[end] != ' ' && xml[end] != '>' && xml[end] != '/' && xml[end] != '\t' &&
           xml[end] != '\r' && xml[end] != '\n') {
      ++end;
    }
    const std::string_view tag = xml.substr(at + 1, end - at - 1);
    const std::size_t colon = tag.find(':');
    const std::string_view local = colon == std::string_view::npos ? tag : tag.substr(colon + 1);
    if (local == localName)
      return std::string(colon == std::string_view::npos ? "" : tag.substr(0, colon + 1));
  }
  return std::nullopt;
}

// Start offsets of the elements named `tag` (with its prefix) within [from, to).
std::vector<std::size_t> ElementStarts(std::string_view xml, const std::string& tag, std::size_t from,
                                       std::size_t to) {
  std::vector<std::size_t> starts;
  const std::string open = "<" + tag;
  for (std::size_t at = xml.find(open, from); at != std::string_view::npos && at < to;
       at = xml.find(open, at + 1)) {
    const char next = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
    if (next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\r' || next == '\n') {
      starts.push_back(at);
    }
  }
  return starts;
}

std::optional<long> AttributeNumber(std::string_view element, std::string_view attribute) {
  const std::string key = " " + std::string(attribute) + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  long value = 0;
  const char* begin = element.data() + at + key.size();
  const auto result = std::from_chars(begin, element.data() + element.size(), value);
  if (result.ec != std::errc{}) return std::nullopt;
  return value;
}

// Rewrites every `attribute="N"` through `map` (old sheet position -> new one, 0-based).
std::string RemapAttribute(const std::string& xml, std::string_view attribute, const std::vector<long>& map) {
  const std::string key = std::string(attribute) + "=\"";
  std::string out;
  out.reserve(xml.size());
  std::size_t done = 0;
  for (std::size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, at + 1)) {
    const char before = at == 0 ? ' ' : xml[at - 1];
    if (before != ' ' && before != '\t' && before != '\r' && before != '\n') continue;
    const std::size_t digits = at + key.size();
    long value = 0;
    const auto result = std::from_chars(xml.data() + digits, xml.data() + xml.size(), value);
    if (result.ec != std::errc{} || value < 0 || value >= static_cast<long>(map.size())) continue;
    out.append(xml, done, digits - done);
    out += std::to_string(map[static_cast<std::size_t>(value)]);
    done = static_cast<std::size_t>(result.ptr - xml.data());
  }
  out.append(xml, done, std::string::npos);
  return out;
}

std::string SetCountAttribute(std::string element, std::size_t count) {
  const std::size_t at = element.find(" count=\"");
  if (at == std::string::npos) return element;
  const std::size_t begin = at + 8;
  const std::size_t end = element.find('"', begin);
  return element.replace(begin, end - begin, std::to_string(count));
}

bool SameCells(const MemorySheet& a, const MemorySheet& b) {
  if (a.cellCount() != b.cellCount() || a.hidden() != b.hidden() || a.columnLooks() != b.columnLooks()) {
    return false;
  }
  bool same = true;
  a.forEachCell([&](const CellAddress& at, const CellView& cell) {
    if (!same) return;
    const std::optional<CellData> other = b.cell(at);
    same = other && other->value == cell.value && other->numberFormat == cell.numberFormat &&
           other->bold == cell.bold && other->italic == cell.italic && other->formula == cell.formula;
  });
  return same;
}

// The cell styles new sheets use, appended to the package's styles part.
class AddedStyles {
 public:
  // Fails (nothing) when the styles part is not laid out as expected.
  static std::optional<AddedStyles> Parse(std::string xml) {
    AddedStyles s;
    s.xml_ = std::move(xml);
    const auto prefix = PrefixOf(s.xml_, "styleSheet");
    if (!prefix) return std::nullopt;
    s.prefix_ = *prefix;
    for (const std::string_view name : {"numFmts", "fonts", "cellXfs"}) s.openEmptySection(name);
    const auto cellXfs = s.section("cellXfs");
    const auto fonts = s.section("fonts");
    if (!cellXfs || !fonts) return std::nullopt;
    s.xfCount_ = ElementStarts(s.xml_, s.prefix_ + "xf", cellXfs->first, cellXfs->second).size();
    const auto fontStarts = ElementStarts(s.xml_, s.prefix_ + "font", fonts->first, fonts->second);
    if (s.xfCount_ == 0 || fontStarts.empty()) return std::nullopt;
    s.fontCount_ = fontStarts.size();
    const std::size_t fontEnd = s.xml_.find('>', fontStarts[0]);
    if (s.xml_[fontEnd - 1] == '/') {
      s.firstFont_ = "<" + s.prefix_ + "font>";
      s.firstFontRest_ = "</" + s.prefix_ + "font>";
    } else {
      s.firstFont_ = s.xml_.substr(fontStarts[0], fontEnd + 1 - fontStarts[0]);
      const std::string close = "</" + s.prefix_ + "font>";
      const std::size_t closeAt = s.xml_.find(close, fontEnd);
      if (closeAt == std::string::npos) return std::nullopt;
      s.firstFontRest_ = s.xml_.substr(fontEnd + 1, closeAt + close.size() - fontEnd - 1);
    }
    if (const auto numFmts = s.section("numFmts")) {
      for (const std::size_t at :
           ElementStarts(s.xml_, s.prefix_ + "numFmt", numFmts->first, numFmts->second)) {
        const std::string_view element(s.xml_.data() + at, s.xml_.find('>', at) - at);
        if (const auto id = AttributeNumber(element, "numFmtId"))
          s.nextFormatId_ = std::max(s.nextFormatId_, *id + 1);
      }
    }
    return s;
  }

  // The style index for a format code with bold and italic; 0 for plain "General".
  std::size_t index(const std::string& code, bool bold, bool italic) {
    if (code == "General" && !bold && !italic) return 0;
    const auto key = std::make_tuple(code, bold, italic);
    if (const auto it = styles_.find(key); it != styles_.end()) return it->second;
    long formatId = 0;
    if (code != "General") {
      if (const auto it = formatIds_.find(code); it != formatIds_.end()) {
        formatId = it->second;
      } else {
        formatId = nextFormatId_++;
        formatIds_.emplace(code, formatId);
        numFmts_ += "<" + prefix_ + "numFmt numFmtId=\"" + std::to_string(formatId) + "\" formatCode=\"" +
                    EscapeXml(code) + "\"/>";
        ++addedFormats_;
      }
    }
    std::size_t fontId = 0;
    if (bold || italic) {
      const int fontKey = (bold ? 1 : 0) | (italic ? 2 : 0);
      if (const auto it = fontIds_.find(fontKey); it != fontIds_.end()) {
        fontId = it->second;
      } else {
        fontId = fontCount_ + addedFonts_++;
        fontIds_.emplace(fontKey, fontId);
        fonts_ += firstFont_ + (bold ? "<" + prefix_ + "b/>" : "") + (italic ? "<" + prefix_ + "i/>" : "") +
                  firstFontRest_;
      }
    }
    xfs_ += "<" + prefix_ + "xf numFmtId=\"" + std::to_string(formatId) + "\" fontId=\"" +
            std::to_string(fontId) + "\" fillId=\"0\" borderId=\"0\" xfId=\"0\"" +
            (formatId ? " applyNumberFormat=\"1\"" : "") + (fontId ? " applyFont=\"1\"" : "") + "/>";
    const std::size_t index = xfCount_ + addedXfs_++;
    styles_.emplace(key, index);
    return index;
  }

  bool changed() const { return addedXfs_ > 0; }

  // The styles part with the added formats, fonts and cell styles (counts kept right).
  std::string text() const {
    std::string xml = xml_;
    appendTo(xml, "cellXfs", xfs_, xfCount_ + addedXfs_);
    appendTo(xml, "fonts", fonts_, fontCount_ + addedFonts_);
    if (addedFormats_ > 0) {
      if (section(xml, "numFmts")) {
        const std::size_t existing = ElementStarts(xml, prefix_ + "numFmt", section(xml, "numFmts")->first,
                                                   section(xml, "numFmts")->second)
                                         .size();
        appendTo(xml, "numFmts", numFmts_, existing + addedFormats_);
      } else {
        // numFmts comes first in the styles part.
        const std::size_t rootEnd = xml.find('>', xml.find("<" + prefix_ + "styleSheet")) + 1;
        xml.insert(rootEnd, "<" + prefix_ + "numFmts count=\"" + std::to_string(addedFormats_) + "\">" +
                                numFmts_ + "</" + prefix_ + "numFmts>");
      }
    }
    return xml;
  }

 private:
  // [start of the section's start tag, start of its end tag)
  std::optional<std::pair<std::size_t, std::size_t>> section(std::string_view name) const {
    return section(xml_, name);
  }
  std::optional<std::pair<std::size_t, std::size_t>> section(const std::string& xml,
                                                             std::string_view name) const {
    const auto starts = ElementStarts(xml, prefix_ + std::string(name), 0, xml.size());
    if (starts.empty()) return std::nullopt;
    const std::size_t end = xml.find("</" + prefix_ + std::string(name) + ">", starts[0]);
    if (end == std::string::npos) return std::nullopt;
    return std::make_pair(starts[0], end);
  }
  // "<numFmts count="0"/>" -> "<numFmts count="0"></numFmts>", so added elements have a place.
  void openEmptySection(std::string_view name) {
    const auto starts = ElementStarts(xml_, prefix_ + std::string(name), 0, xml_.size());
    if (starts.empty()) return;
    const std::size_t end = xml_.find('>', starts[0]);
    if (end == std::string::npos || xml_[end - 1] != '/') return;
    xml_.replace(end - 1, 2, "></" + prefix_ + std::string(name) + ">");
  }
  void appendTo(std::string& xml, std::string_view name, const std::string& added, std::size_t count) const {
    if (added.empty()) return;
    const auto where = section(xml, name);
    xml.insert(where->second, added);
    const std::size_t tagEnd = xml.find('>', where->first);
    xml.replace(where->first, tagEnd - where->first,
                SetCountAttribute(xml.substr(where->first, tagEnd - where->first), count));
  }

  std::string xml_;
  std::string prefix_;
  std::size_t xfCount_ = 0, fontCount_ = 0;
  std::string firstFont_, firstFontRest_;
  long nextFormatId_ = 164;
  std::string numFmts_, fonts_, xfs_;
  std::size_t addedFormats_ = 0, addedFonts_ = 0, addedXfs_ = 0;
  std::map<std::string, long> formatIds_;
  std::map<int, std::size_t> fontIds_;
  std::map<std::tuple<std::string, bool, bool>, std::size_t> styles_;
};

std::string CellXml(const CellAddress& a, const CellView& cell, AddedStyles& styles, bool date1904) {
  const CellValue& v = cell.value;
  std::string code(cell.numberFormat);
  std::optional<double> serial;
  if (v.kind() == CellValue::Kind::DateTime) {
    serial = FileSerialFromDate(v.date());
    if (serial && date1904)
      serial = *serial >= kDays1900To1904 ? std::optional(*serial - kDays1900To1904) : std::nullopt;
    if (!IsDateTimeFormat(code)) code = v.date().hasTime() ? "m/d/yyyy h:mm:ss AM/PM" : "m/d/yyyy";
    if (!serial) code = "General";
  }
  const std::size_t style = styles.index(code, cell.bold, cell.italic);
  std::string xml = "<c r=\"" + ColumnLetters(a.column) + std::to_string(a.row) + "\"";
  if (style) xml += " s=\"" + std::to_string(style) + "\"";
  std::string formula;
  if (!cell.formula.empty()) {
    const std::string_view f = cell.formula.front() == '=' ? cell.formula.substr(1) : cell.formula;
    formula = "<f>" + EscapeXml(f) + "</f>";
  }
  switch (v.kind()) {
    case CellValue::Kind::Number:
      return xml + ">" + formula + "<v>" + NumberText(v.number()) + "</v></c>";
    case CellValue::Kind::DateTime:
      if (serial) return xml + ">" + formula + "<v>" + NumberText(*serial) + "</v></c>";
      return xml +
             (formula.empty() ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                              : " t=\"str\">" + formula + "<v>") +
             EscapeXml(ValueToText(v)) + (formula.empty() ? "</t></is></c>" : "</v></c>");
    case CellValue::Kind::Boolean:
      return xml + " t=\"b\">" + formula + "<v>" + (v.boolean() ? "1" : "0") + "</v></c>";
    case CellValue::Kind::Error:
      return xml + " t=\"e\">" + formula + "<v>" + EscapeXml(v.error().text) + "</v></c>";
    case CellValue::Kind::Text:
      if (!formula.empty()) return xml + " t=\"str\">" + formula + "<v>" + EscapeXml(v.text()) + "</v></c>";
      return xml + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + EscapeXml(v.text()) + "</t></is></c>";
    case CellValue::Kind::Empty:
      return xml + ">" + formula + "</c>";
  }
  return xml + "/>";
}

std::string SheetXml(const MemorySheet& sheet, AddedStyles& styles, bool date1904) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  if (!sheet.columnLooks().empty()) {
    xml += "<cols>";
    for (const auto& [column, look] : sheet.columnLooks()) {
      xml += "<col min=\"" + std::to_string(column) + "\" max=\"" + std::to_string(column) + "\"";
      if (look.width > 0) xml += " width=\"" + NumberText(look.width) + "\" customWidth=\"1\"";
      if (look.hidden) xml += " hidden=\"1\"";
      xml += "/>";
    }
    xml += "</cols>";
  }
  xml += "<sheetData>";
  int row = 0;
  sheet.forEachCell([&](const CellAddress& a, const CellView& cell) {
    if (a.row != row) {
      if (row != 0) xml += "</row>";
      row = a.row;
      xml += "<row r=\"" + std::to_string(row) + "\">";
    }
    xml += CellXml(a, cell, styles, date1904);
  });
  if (row != 0) xml += "</row>";
  xml += "</sheetData></worksheet>";
  return xml;
}

std::string InsertBeforeLastEndTag(std::string xml, std::string_view added) {
  xml.insert(xml.rfind("</"), added);  // callers checked there is one
  return xml;
}

std::string FolderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

struct NewSheet {
  const MemorySheet* sheet;
  std::size_t beforeSource;  // index of the source sheet it goes before; the source count when last
};

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

void ReplacePart(zip_t* z, const std::string& name, std::string text, const std::filesystem::path& target,
                 std::vector<std::unique_ptr<std::string>>& keep) {
  keep.push_back(std::make_unique<std::string>(std::move(text)));
  const std::string& data = *keep.back();
  zip_source_t* source = zip_source_buffer(z, data.data(), data.size(), 0);
  if (source == nullptr || zip_file_add(z, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    if (source != nullptr) zip_source_free(source);
    throw FileSaveError(target,
                        std::string("the part ") + name + " cannot be written (" + zip_strerror(z) + ")");
  }
}

}  // namespace

bool SaveAddingSheets(const MemoryWorkbook& constBook, const std::filesystem::path& sourcePath,
                      const std::filesystem::path& target, const XlsxReadOptions& options) {
  auto& book = const_cast<MemoryWorkbook&>(constBook);  // only read; the interface is non-const
  std::error_code ec;
  if (book.fromXls() || sourcePath.empty() || !std::filesystem::is_regular_file(sourcePath, ec)) return false;

  // What the source holds now, to see which sheets are the workbook's new ones.
  MemoryWorkbook original("source", 0, false);
  std::optional<ZipArchive> archive;
  std::string worksheetType, workbookPart, workbookXml, relsXml, typesXml, stylesPart, stylesXml;
  try {
    MemoryWorkbookSink sink(original);
    ReadXlsx(sourcePath, sink, options);
    archive.emplace(ZipArchive::Open(sourcePath, options.zip));
    for (const auto& rel : ReadRelationships(*archive, "")) {
      if (IsRelationshipType(rel.type, "officeDocument") && !rel.external) workbookPart = rel.target;
    }
    if (workbookPart.empty()) return false;
    for (const auto& rel : ReadRelationships(*archive, workbookPart)) {
      if (IsRelationshipType(rel.type, "styles") && !rel.external) stylesPart = rel.target;
      if (IsRelationshipType(rel.type, "worksheet")) worksheetType = rel.type;  // transitional or strict
    }
    if (stylesPart.empty() || worksheetType.empty() || !archive->contains("[Content_Types].xml"))
      return false;
    workbookXml = ReadPart(*archive, workbookPart);
    relsXml = ReadPart(*archive, RelationshipsPartOf(workbookPart));
    typesXml = ReadPart(*archive, "[Content_Types].xml");
    stylesXml = ReadPart(*archive, stylesPart);
  } catch (const RuntimeError&) {
    return false;
  }

  std::vector<NewSheet> added;
  std::size_t next = 0;
  const auto sourceCount = static_cast<std::size_t>(original.sheetCount());
  for (int i = 1; i <= book.sheetCount(); ++i) {
    const MemorySheet& sheet = book.sheet(i);
    if (next < sourceCount && original.sheet(static_cast<int>(next) + 1).name() == sheet.name()) {
      if (!SameCells(sheet, original.sheet(static_cast<int>(next) + 1))) return false;
      ++next;
    } else if (original.sheetByName(sheet.name()) != nullptr) {
      return false;  // moved
    } else {
      added.push_back({&sheet, next});
    }
  }
  if (next != sourceCount) return false;  // a sheet was removed

  // The sheets list of the workbook part, one element per source sheet.
  const auto prefix = PrefixOf(workbookXml, "sheets");
  if (!prefix) return false;
  const std::size_t sheetsEnd = workbookXml.find("</" + *prefix + "sheets>");
  if (sheetsEnd == std::string::npos) return false;
  const std::vector<std::size_t> sheetStarts = ElementStarts(workbookXml, *prefix + "sheet", 0, sheetsEnd);
  if (sheetStarts.size() != sourceCount || sheetStarts.empty()) return false;
  long maxSheetId = 0;
  std::string idAttribute;
  for (const std::size_t at : sheetStarts) {
    const std::string_view element(workbookXml.data() + at, workbookXml.find('>', at) - at);
    maxSheetId = std::max(maxSheetId, AttributeNumber(element, "sheetId").value_or(0));
    const std::size_t id = element.find(":id=\"");
    if (id == std::string_view::npos) return false;
    const std::size_t space = element.rfind(' ', id);
    idAttribute = std::string(element.substr(space + 1, id + 3 - space - 1));
  }
  // The relationship id's prefix may be declared on each sheet element (openpyxl) or on the root:
  // the new elements declare it themselves.
  const std::string idPrefix = idAttribute.substr(0, idAttribute.find(':'));
  const std::size_t declared = workbookXml.find("xmlns:" + idPrefix + "=\"");
  if (declared == std::string::npos) return false;
  const std::size_t uriStart = declared + idPrefix.size() + 8;
  const std::string idNamespace = " xmlns:" + idPrefix + "=\"" +
                                  workbookXml.substr(uriStart, workbookXml.find('"', uriStart) - uriStart) +
                                  "\"";
  const bool date1904 = workbookXml.find("date1904=\"1\"") != std::string::npos ||
                        workbookXml.find("date1904=\"true\"") != std::string::npos;

  std::optional<AddedStyles> styles = AddedStyles::Parse(stylesXml);
  if (!styles || relsXml.rfind("</") == std::string::npos || typesXml.rfind("</") == std::string::npos) {
    return false;
  }

  if (added.empty()) {
    // Nothing changed: the source itself is the saved file.
    if (std::filesystem::equivalent(sourcePath, target, ec)) return true;
    AtomicFileReplacement file(target);
    if (!std::filesystem::copy_file(sourcePath, file.temporaryPath(), ec)) {
      throw FileSaveError(target, "the file cannot be written (" + ec.message() + ")");
    }
    file.commit();
    return true;
  }

  // New parts: a free name for each sheet and relationship.
  const std::string folder = FolderOf(workbookPart);
  std::vector<std::string> partNames, relIds;
  int sheetNumber = 1;
  int relNumber = 1;
  std::string relsAdded, typesAdded;
  std::vector<std::string> sheetElements(added.size());
  for (std::size_t k = 0; k < added.size(); ++k) {
    while (archive->contains(folder + "worksheets/sheet" + std::to_string(sheetNumber) + ".xml"))
      ++sheetNumber;
    const std::string local = "worksheets/sheet" + std::to_string(sheetNumber++) + ".xml";
    while (relsXml.find("Id=\"rId" + std::to_string(relNumber) + "\"") != std::string::npos) ++relNumber;
    const std::string relId = "rId" + std::to_string(relNumber++);
    partNames.push_back(folder + local);
    relsAdded +=
        "<Relationship Id=\"" + relId + "\" Type=\"" + worksheetType + "\" Target=\"" + local + "\"/>";
    typesAdded += "<Override PartName=\"/" + folder + local + "\" ContentType=\"" +
                  std::string(kWorksheetContentType) + "\"/>";
    sheetElements[k] = "<" + *prefix + "sheet name=\"" + EscapeXml(added[k].sheet->name()) + "\" sheetId=\"" +
                       std::to_string(++maxSheetId) + "\"" +
                       (added[k].sheet->hidden() ? " state=\"hidden\"" : "") + idNamespace + " " +
                       idAttribute + "=\"" + relId + "\"/>";
  }

  // Sheet positions in defined names and the workbook view follow the inserted sheets.
  std::vector<long> newPosition(sourceCount);
  for (std::size_t j = 0; j < sourceCount; ++j) {
    std::size_t before = 0;
    for (const NewSheet& s : added) before += s.beforeSource <= j ? 1 : 0;
    newPosition[j] = static_cast<long>(j + before);
  }
  std::string newWorkbook;
  std::size_t done = 0;
  for (std::size_t j = 0; j <= sourceCount; ++j) {
    const std::size_t at = j < sourceCount ? sheetStarts[j] : sheetsEnd;
    newWorkbook.append(workbookXml, done, at - done);
    done = at;
    for (std::size_t k = 0; k < added.size(); ++k) {
      if (added[k].beforeSource == j) newWorkbook += sheetElements[k];
    }
  }
  newWorkbook.append(workbookXml, done, std::string::npos);
  for (const std::string_view attribute : {"localSheetId", "activeTab", "firstSheet"}) {
    newWorkbook = RemapAttribute(newWorkbook, attribute, newPosition);
  }

  std::vector<std::string> sheetTexts;
  for (const NewSheet& s : added) sheetTexts.push_back(SheetXml(*s.sheet, *styles, date1904));

  AtomicFileReplacement file(target);
  if (!std::filesystem::copy_file(sourcePath, file.temporaryPath(),
                                  std::filesystem::copy_options::overwrite_existing, ec)) {
    throw FileSaveError(target, "the file cannot be written (" + ec.message() + ")");
  }
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(file.temporaryPath().string().c_str(), 0, &error));
  if (!z) throw FileSaveError(target, "the copied package cannot be opened");
  std::vector<std::unique_ptr<std::string>> keep;  // libzip reads the buffers at close
  ReplacePart(z.get(), workbookPart, newWorkbook, target, keep);
  ReplacePart(z.get(), RelationshipsPartOf(workbookPart), InsertBeforeLastEndTag(relsXml, relsAdded), target,
              keep);
  ReplacePart(z.get(), "[Content_Types].xml", InsertBeforeLastEndTag(typesXml, typesAdded), target, keep);
  if (styles->changed()) ReplacePart(z.get(), stylesPart, styles->text(), target, keep);
  for (std::size_t k = 0; k < added.size(); ++k)
    ReplacePart(z.get(), partNames[k], sheetTexts[k], target, keep);
  if (zip_close(z.get()) < 0) {
    throw FileSaveError(target, std::string("the file cannot be written (") + zip_strerror(z.get()) + ")");
  }
  z.release();
  file.commit();
  return true;
}

}  // namespace vlrs
