/*
 * Saves a workbook into a copy of the package it was read from, changing just the parts that
 * differ. KeepPackage first compares the book with the source's sheet list and gives up with false
 * when the two do not line up. Then it edits the XML as text by byte offset: SheetRewrite merges
 * changed cells into sheet parts, SheetXml writes new sheets, and both collect their cell styles
 * in one shared AddedStyles. The styles part is therefore written after the sheets. The parts go
 * into a temporary copy of the zip, which replaces the target once it has closed without error.
 */
#include "platform/xlsx_package_update.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/cell_value.h"
#include "base/column_letters.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "host/memory_host.h"
#include "host/number_format.h"
#include "platform/workbook_atomic_file.h"
#include "platform/workbook_date_serial.h"
#include "platform/workbook_file_error.h"
#include "platform/xlsx_package.h"
#include "platform/xlsx_workbook_part.h"
#include "platform/xlsx_xml.h"
#include "platform/zip_archive.h"

namespace vlrs {

namespace {

constexpr std::string_view kWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
// Subtracted from a serial of the 1900 date system when the workbook counts from 1904: 1500
// becomes 38.
constexpr double kDays1900To1904 = 1462;

// The whole part is held in memory because the edits below work on offsets in its text and splice
// it, so that bytes nobody changed come out as they went in.
std::string ReadPart(const ZipArchive& archive, std::string_view name) {
  ZipEntryStream stream = archive.open(name);
  std::string out;
  char buffer[65536];
  while (const std::size_t n = stream.read(buffer, sizeof buffer)) out.append(buffer, n);
  return out;
}

std::string EscapeXml(std::string_view text) {
  return XmlEscape(text, XmlEscapeExtra::ControlsAsHex);
}

// to_chars without a precision gives the shortest text that reads back as the same double, with a
// point in any locale. That text always fits the 32 bytes, so the result's error code is not
// looked at.
std::string NumberText(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// The prefix an element is written with ("" or "x:"), from the first start tag of that local name.
std::optional<std::string> PrefixOf(std::string_view xml, std::string_view localName) {
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    std::size_t end = at + 1;
    // For an end tag this scan stops at once on the '/', which leaves an empty name, so an end tag
    // does not match. "<x:sheets>" gives the tag "x:sheets", the local name "sheets" and the
    // prefix "x:".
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
    // The character after the name decides: without this test "<c" would also find "<col" and
    // "<cols", and "<sheet" would find "<sheets" and "<sheetData". The offsets come back in
    // ascending order, which the callers' walks rely on.
    const char next = at + open.size() < xml.size() ? xml[at + open.size()] : '\0';
    if (next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\r' || next == '\n') {
      starts.push_back(at);
    }
  }
  return starts;
}

std::optional<long> AttributeNumber(std::string_view element, std::string_view attribute) {
  // The leading space keeps the name from matching the tail of a longer one, as "id" in "xid". The
  // number ends at the first character that is not part of it, normally the closing quote; a
  // missing attribute and one that starts with no number both give nothing.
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
    // White space must stand before the name, or the key would also match the end of a longer
    // attribute name.
    const char before = at == 0 ? ' ' : xml[at - 1];
    if (before != ' ' && before != '\t' && before != '\r' && before != '\n') continue;
    const std::size_t digits = at + key.size();
    long value = 0;
    const auto result = std::from_chars(xml.data() + digits, xml.data() + xml.size(), value);
    // A value that is no source sheet's position is left as it stands: `done` does not move, so
    // its bytes are copied with the next stretch. With the map {0, 2}, activeTab="1" becomes "2"
    // while activeTab="7" stays.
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
  // The attribute is updated when the file has it and not added when it is absent. The 8 below is
  // the length of the searched text, from the space to the opening quote.
  if (at == std::string::npos) return element;
  const std::size_t begin = at + 8;
  const std::size_t end = element.find('"', begin);
  return element.replace(begin, end - begin, std::to_string(count));
}

// Texts a cell cannot hold are left to the writer, which names the cell.
bool FitsACell(const CellValue& v) {
  // A UTF-8 text has no more characters than bytes, so a count is needed just for the longer ones.
  // Below, continuation bytes (binary 10xxxxxx) are skipped: a two-byte umlaut adds 1.
  if (v.kind() != CellValue::Kind::Text || v.text().size() <= 32767) return true;
  std::size_t characters = 0;
  for (const char c : v.text()) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return characters <= 32767;
}

// A cell of a source sheet the workbook changed; `cell` is nothing when it was cleared.
struct CellChange {
  CellAddress at;
  std::optional<CellData> cell;
  bool lookChanged = false;  // its number format, bold or italic was set
};

// What a source sheet changed: its cells, rows top down and columns left to right, and the columns
// whose width or hidden state changed, left to right.
struct SheetChanges {
  std::vector<CellChange> cells;
  std::vector<std::pair<int, MemorySheet::ColumnLook>> columns;
  std::optional<bool> hidden;  // the sheet was hidden (true) or shown (false)
  // The hidden state is left out on purpose: it is stored in the workbook part, so a sheet that
  // was merely hidden or shown needs no rewrite of its own part.
  bool empty() const { return cells.empty() && columns.empty(); }
};

// Nothing when the sheet holds a text no cell can.
std::optional<SheetChanges> Changes(const MemorySheet& sheet) {
  const SheetChangeRecord& record = sheet.changes();
  SheetChanges changes;
  if (record.hiddenChanged()) changes.hidden = sheet.hidden();
  for (const SheetChangeRecord::CellChange& c : record.cells()) {
    // A cell in the record that the sheet no longer holds gives nothing here, and that is what
    // marks it as cleared further down.
    std::optional<CellData> cell = sheet.cell(c.at);
    if (cell && !FitsACell(cell->value)) return std::nullopt;
    changes.cells.push_back({c.at, std::move(cell), (c.kinds & SheetChangeRecord::kLook) != 0});
  }
  for (const int column : record.columns()) {
    const auto it = sheet.columnLooks().find(column);
    if (it != sheet.columnLooks().end()) changes.columns.emplace_back(column, it->second);
  }
  return changes;
}

std::optional<std::string> AttributeText(std::string_view element, std::string_view attribute) {
  const std::string key = " " + std::string(attribute) + "=\"";
  std::size_t at = element.find(key);
  if (at == std::string_view::npos) {
    // Attributes may follow a line break or a tab as well.
    for (const char* sep : {"\n", "\t", "\r"}) {
      at = element.find(std::string(sep) + std::string(attribute) + "=\"");
      if (at != std::string_view::npos) break;
    }
    if (at == std::string_view::npos) return std::nullopt;
  }
  // The key's length also fits a match found after a line break or a tab, since each separator is
  // one character like the space.
  const std::size_t begin = at + key.size();
  const std::size_t end = element.find('"', begin);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(element.substr(begin, end - begin));
}

std::string WithoutAttribute(std::string element, std::string_view attribute) {
  const std::string key = " " + std::string(attribute) + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos) return element;
  // The space before the attribute goes with it, so `<row r="3" spans="1:4">` becomes `<row
  // r="3">`.
  const std::size_t end = element.find('"', at + key.size());
  return element.erase(at, end + 1 - at);
}

// The element (or its start tag without the closing '>') with `attribute` set to `value`; one it
// does not have is added after its other attributes.
std::string WithAttribute(std::string element, std::string_view attribute, const std::string& value) {
  const std::string key = " " + std::string(attribute) + "=\"";
  // Callers may pass a start tag cut off before its '>'; the minimum then makes the end of the
  // string the end of the tag. A match beyond that point belongs to a child element and counts as
  // absent.
  const std::size_t tagEnd = std::min(element.find('>'), element.size());
  const std::size_t at = element.find(key);
  if (at == std::string::npos || at > tagEnd) {
    std::size_t insertAt = tagEnd;
    // In a self-closing tag the new attribute goes before the '/': `<xf fontId="0"/>` becomes `<xf
    // fontId="0" applyFont="1"/>`.
    if (insertAt > 0 && element[insertAt - 1] == '/') --insertAt;
    element.insert(insertAt, key + value + "\"");
    return element;
  }
  const std::size_t begin = at + key.size();
  return element.replace(begin, element.find('"', begin) - begin, value);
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
    // Self-closing sections are opened first, because section() needs an end tag and would report
    // them as absent.
    for (const std::string_view name : {"numFmts", "fonts", "cellXfs"}) s.openEmptySection(name);
    const auto cellXfs = s.section("cellXfs");
    const auto fonts = s.section("fonts");
    // These two must exist, since the added styles and fonts are appended to them. A missing
    // numFmts is no obstacle: text() can create it.
    if (!cellXfs || !fonts) return std::nullopt;
    const auto xfStarts = ElementStarts(s.xml_, s.prefix_ + "xf", cellXfs->first, cellXfs->second);
    s.xfCount_ = xfStarts.size();
    const auto fontStarts = ElementStarts(s.xml_, s.prefix_ + "font", fonts->first, fonts->second);
    if (s.xfCount_ == 0 || fontStarts.empty()) return std::nullopt;
    // The position in this list is the style index that a cell's s attribute names. An element
    // that does not close is stored as an empty string, so the ones after it keep their index.
    for (const std::size_t at : xfStarts) s.sourceXfs_.push_back(s.elementAt(at, "xf"));
    for (const std::size_t at : fontStarts) s.sourceFonts_.push_back(s.elementAt(at, "font"));
    s.fontCount_ = fontStarts.size();
    // The first font serves as the pattern for new bold and italic ones. It is cut right after its
    // start tag, so that "<b/>" or "<i/>" can be put in as the first child and the name, size and
    // other children follow.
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
        if (const auto id = AttributeNumber(element, "numFmtId")) {
          // New ids start above every id found here and never below 164: with 164 and 170 in the
          // file the first added format gets 171.
          s.nextFormatId_ = std::max(s.nextFormatId_, *id + 1);
          s.sourceFormats_[*id] = AttributeText(element, "formatCode").value_or("");
        }
      }
    }
    return s;
  }

  // The style index for a format code with bold and italic; 0 for plain "General".
  std::size_t index(const std::string& code, bool bold, bool italic) {
    if (code == "General" && !bold && !italic) return 0;
    const auto key = std::make_tuple(code, bold, italic);
    // Equal looks share one entry, so a thousand bold cells of one format add a single xf.
    if (const auto it = styles_.find(key); it != styles_.end()) return it->second;
    const long formatId = this->formatId(code);
    std::size_t fontId = 0;
    if (bold || italic) {
      // Bold is 1 and italic 2, which gives 3 for both. The map holds at most three added fonts
      // for this path, whatever the number of formats.
      const int fontKey = (bold ? 1 : 0) | (italic ? 2 : 0);
      if (const auto it = fontIds_.find(fontKey); it != fontIds_.end()) {
        fontId = it->second;
      } else {
        // Added fonts are numbered on from the source's own, in the order they are appended to the
        // text: with 5 source fonts the first added one is 5, the next 6. The ids hold just
        // because text() puts the additions at the end of the section.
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

  // The style index for a cell that had the source's style `source` and now shows `code`, bold and
  // italic: a copy of that style (its fill, border, alignment and protection stay) with the format
  // and the font's weight and slant set.
  std::size_t derived(std::size_t source, const std::string& code, bool bold, bool italic) {
    // A style index outside the list, or one whose element did not close, cannot be copied; the
    // cell then gets a fresh style without fill or border.
    if (source >= sourceXfs_.size() || sourceXfs_[source].empty()) return index(code, bold, italic);
    const auto key = std::make_tuple(source, code, bold, italic);
    if (const auto it = derived_.find(key); it != derived_.end()) return it->second;
    std::string xf = sourceXfs_[source];
    const std::size_t tagEnd = xf.find('>');
    std::string tag = xf.substr(0, tagEnd);
    const long oldFormat = AttributeNumber(tag, "numFmtId").value_or(0);
    const auto own = sourceFormats_.find(oldFormat);
    // The source's codes are kept escaped as written, so `code` is escaped before the comparison.
    // An id below 164 that the file does not list is looked up among the built-in formats. When
    // the code is the same the old id stays and no format is added.
    const bool sameFormat =
        own != sourceFormats_.end()
            ? own->second == EscapeXml(code)
            : oldFormat >= 0 && oldFormat < 164 && BuiltinNumberFormat(static_cast<int>(oldFormat)) == code;
    const long format = sameFormat ? oldFormat : formatId(code);
    const auto oldFont = static_cast<std::size_t>(std::max(0L, AttributeNumber(tag, "fontId").value_or(0)));
    std::size_t font = oldFont;
    // A font index beyond the source's list is carried over unchanged, because there is no font
    // text to copy.
    if (oldFont < sourceFonts_.size() && !sourceFonts_[oldFont].empty()) {
      std::string text = sourceFonts_[oldFont];
      const bool wasBold = HasChild(text, prefix_ + "b"), wasItalic = HasChild(text, prefix_ + "i");
      if (wasBold != bold || wasItalic != italic) {
        text = WithChild(WithChild(std::move(text), prefix_ + "b", bold), prefix_ + "i", italic);
        // This font is a copy of the cell's own one, with its size, name and colour, so it is not
        // shared through fontIds_, whose entries come from the first font.
        font = fontCount_ + addedFonts_++;
        fonts_ += text;
      }
    }
    // `tag` ends just before the '>', with a trailing '/' if the style is self-closing;
    // WithAttribute handles both forms. The two ids are set even when they are unchanged, which
    // covers a source that left them out.
    tag = WithAttribute(WithAttribute(std::move(tag), "numFmtId", std::to_string(format)), "fontId",
                        std::to_string(font));
    if (format != oldFormat) tag = WithAttribute(std::move(tag), "applyNumberFormat", "1");
    if (font != oldFont) tag = WithAttribute(std::move(tag), "applyFont", "1");
    // The rest begins with the '>' and brings along the children, such as alignment and
    // protection, and the end tag.
    xfs_ += tag + xf.substr(tagEnd);
    const std::size_t index = xfCount_ + addedXfs_++;
    derived_.emplace(key, index);
    return index;
  }

  // Counting the cell styles is enough: formats and fonts are added only on the way to a new xf.
  bool changed() const { return addedXfs_ > 0; }

  // The styles part with the added formats, fonts and cell styles (counts kept right).
  std::string text() const {
    // Works on a copy, so the source text and the counts taken from it stay valid. Each appendTo
    // looks its section up again, because the insertion before it may have moved the offsets.
    std::string xml = xml_;
    appendTo(xml, "cellXfs", xfs_, xfCount_ + addedXfs_);
    appendTo(xml, "fonts", fonts_, fontCount_ + addedFonts_);
    if (addedFormats_ > 0) {
      if (section(xml, "numFmts")) {
        // The existing formats are counted from the elements, so the new count does not depend on
        // what the attribute said.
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
  // The id of an added format for `code` (appended once); 0 for "General".
  long formatId(const std::string& code) {
    if (code == "General") return 0;
    // Looks among the added formats alone. index() can thus give a code the source already lists a
    // second id, which displays the same; derived() checks the source's id before it comes here.
    if (const auto it = formatIds_.find(code); it != formatIds_.end()) return it->second;
    const long id = nextFormatId_++;
    formatIds_.emplace(code, id);
    numFmts_ += "<" + prefix_ + "numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" +
                EscapeXml(code) + "\"/>";
    ++addedFormats_;
    return id;
  }

  // The whole element `tag` starting at `at`; empty when it does not close.
  std::string elementAt(std::size_t at, std::string_view tag) const {
    const std::size_t end = xml_.find('>', at);
    if (end == std::string::npos) return {};
    // A self-closing element ends at this '>'. Searching for an end tag instead would run on into
    // the next element of the same name and swallow it.
    if (xml_[end - 1] == '/') return xml_.substr(at, end + 1 - at);
    const std::string close = "</" + prefix_ + std::string(tag) + ">";
    const std::size_t closeAt = xml_.find(close, end);
    if (closeAt == std::string::npos) return {};
    return xml_.substr(at, closeAt + close.size() - at);
  }

  // Whether a font element has the child `tag` switched on (<b/>, <b val="1"/>; not val="0").
  static bool HasChild(const std::string& element, const std::string& tag) {
    const auto starts = ElementStarts(element, tag, 0, element.size());
    if (starts.empty()) return false;
    // Just the child's start tag is looked at, so that a val attribute of a later sibling such as
    // the size is not taken for this one.
    const std::string_view child(element.data() + starts[0], element.find('>', starts[0]) - starts[0]);
    const auto val = AttributeText(child, "val");
    return !val || (*val != "0" && *val != "false");
  }

  // The font element with the child `tag` present (as "<b/>") or absent.
  static std::string WithChild(std::string element, const std::string& tag, bool on) {
    // Each erasure shifts the text behind it, so the starts are looked up anew. Removing every old
    // child first also replaces a `<b val="0"/>` by a plain "<b/>" when the child is switched on.
    for (auto starts = ElementStarts(element, tag, 0, element.size()); !starts.empty();
         starts = ElementStarts(element, tag, 0, element.size())) {
      const std::size_t end = element.find('>', starts[0]);
      element.erase(starts[0], end + 1 - starts[0]);
    }
    if (!on) return element;
    const std::size_t openEnd = element.find('>');
    if (element[openEnd - 1] == '/') {
      // <font/>: opened to take the child
      const std::string name = element.substr(1, element.find_first_of(" /", 1) - 1);
      // Puts the child between a new start and end tag in place of the "/>": "<x:font/>" becomes
      // "<x:font><x:b/></x:font>".
      element.replace(openEnd - 1, 2, "><" + tag + "/></" + name + ">");
      return element;
    }
    element.insert(openEnd + 1, "<" + tag + "/>");
    return element;
  }

  // [start of the section's start tag, start of its end tag)
  std::optional<std::pair<std::size_t, std::size_t>> section(std::string_view name) const {
    return section(xml_, name);
  }
  // Takes the text as an argument because text() needs offsets in its growing copy, while Parse
  // needs them in xml_.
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
    // The end of the section is edited before its start tag. In the other order a count that grows
    // from "9" to "10" would shift the insertion point by one. The caller makes sure the section
    // exists.
    xml.insert(where->second, added);
    const std::size_t tagEnd = xml.find('>', where->first);
    xml.replace(where->first, tagEnd - where->first,
                SetCountAttribute(xml.substr(where->first, tagEnd - where->first), count));
  }

  // Stays as read once Parse has opened its empty sections; what is added waits in the strings
  // below until text() joins them.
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
  std::vector<std::string> sourceXfs_, sourceFonts_;  // the styles part's own, by index
  std::map<long, std::string> sourceFormats_;         // id -> formatCode as written
  // Has the source style in its key, because two cells with the same format and weight can still
  // differ in fill or border.
  std::map<std::tuple<std::size_t, std::string, bool, bool>, std::size_t> derived_;
};

// `keptStyle`: the style attribute text of the cell being replaced, when its look did not change;
// `lookFrom`: the style of the cell being replaced, when its look changed (its fill and border stay).
std::string CellXml(const CellAddress& a, const CellView& cell, AddedStyles& styles, bool date1904,
                    const std::optional<std::string>& keptStyle = std::nullopt,
                    std::optional<std::size_t> lookFrom = std::nullopt) {
  const CellValue& v = cell.value;
  std::string code(cell.numberFormat);
  std::optional<double> serial;
  if (v.kind() == CellValue::Kind::DateTime) {
    serial = FileSerialFromDate(v.date());
    // A date before the 1904 system starts has no serial there: 1000 - 1462 would be negative. It
    // is written as text instead, through the branch without a serial.
    if (serial && date1904)
      serial = *serial >= kDays1900To1904 ? std::optional(*serial - kDays1900To1904) : std::nullopt;
    // Without a date format the reader would see a bare number, so a value that is a date gets a
    // default one, with the time when it has any.
    if (!IsDateTimeFormat(code)) code = v.date().hasTime() ? "m/d/yyyy h:mm:ss AM/PM" : "m/d/yyyy";
    if (!serial) code = "General";
  }
  std::string xml = "<c r=\"" + ColumnLetters(a.column) + std::to_string(a.row) + "\"";
  if (keptStyle) {
    // An empty kept style means the source cell had no s attribute, and the new one gets none
    // either. Kept text is copied as it stands and needs no entry in AddedStyles.
    if (!keptStyle->empty()) xml += " s=\"" + *keptStyle + "\"";
  } else if (const std::size_t style = lookFrom ? styles.derived(*lookFrom, code, cell.bold, cell.italic)
                                                : styles.index(code, cell.bold, cell.italic)) {
    xml += " s=\"" + std::to_string(style) + "\"";
  }
  std::string formula;
  if (!cell.formula.empty()) {
    // The model may hold the formula with its "="; the <f> element holds it without.
    const std::string_view f = cell.formula.front() == '=' ? cell.formula.substr(1) : cell.formula;
    formula = "<f>" + EscapeXml(f) + "</f>";
  }
  // What each kind writes follows from its type attribute: none for numbers, "b" for booleans, "e"
  // for errors. The <f> element comes before the <v>, which holds the last result, so a program
  // can show the value before it calculates.
  switch (v.kind()) {
    case CellValue::Kind::Number:
      return xml + ">" + formula + "<v>" + NumberText(v.number()) + "</v></c>";
    case CellValue::Kind::DateTime:
      if (serial) return xml + ">" + formula + "<v>" + NumberText(*serial) + "</v></c>";
      // A date without a serial keeps its text. With a formula it is the formula's text result,
      // type "str" with a <v>; without one it is an inline string.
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
      // Text is stored inside the cell, so the package's shared strings part need not be changed
      // or its indices extended. The xml:space attribute keeps leading and trailing blanks.
      return xml + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + EscapeXml(v.text()) + "</t></is></c>";
    case CellValue::Kind::Empty:
      // An empty cell is still written, because it can carry a look or a formula without a result.
      return xml + ">" + formula + "</c>";
  }
  return xml + "/>";
}

// Writes a new sheet from nothing, in the default namespace and so without prefixes. The styles it
// needs are added to `styles` as a side effect, which is why this must run before the styles
// part's text is taken.
std::string SheetXml(const MemorySheet& sheet, AddedStyles& styles, bool date1904) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  if (!sheet.columnLooks().empty()) {
    xml += "<cols>";
    for (const auto& [column, look] : sheet.columnLooks()) {
      xml += "<col min=\"" + std::to_string(column) + "\" max=\"" + std::to_string(column) + "\"";
      // A width of 0 means none was set; the column then keeps the sheet's default.
      if (look.width > 0) xml += " width=\"" + NumberText(look.width) + "\" customWidth=\"1\"";
      if (look.hidden) xml += " hidden=\"1\"";
      xml += "/>";
    }
    xml += "</cols>";
  }
  xml += "<sheetData>";
  int row = 0;
  sheet.forEachCell([&](const CellAddress& a, const CellView& cell) {
    // A row element is opened when the row number changes, so this depends on the cells coming row
    // by row; a row seen a second time would be written twice.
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

// The sheet part with the widths and hidden states of `columns` written into its <cols>: a <col>
// range that holds a changed column is split around it (its other attributes stay), a column
// without one gets its own, and a part without <cols> gets them before <sheetData>. Nothing when the
// part is laid out in a way this cannot follow.
std::optional<std::string> WithColumns(const std::string& xml,
                                       const std::vector<std::pair<int, MemorySheet::ColumnLook>>& columns) {
  const auto prefix = PrefixOf(xml, "worksheet");
  if (!prefix) return std::nullopt;
  const std::string& p = *prefix;
  struct Col {
    long min, max;
    std::string element;  // "<col .../>"
  };
  std::vector<Col> cols;
  std::size_t begin = 0, end = 0;  // the region replaced
  const auto colsStarts = ElementStarts(xml, p + "cols", 0, xml.size());
  if (colsStarts.empty()) {
    const auto data = ElementStarts(xml, p + "sheetData", 0, xml.size());
    if (data.empty()) return std::nullopt;
    // An empty region: nothing is cut out, and the new <cols> goes in right before <sheetData>.
    begin = end = data[0];
  } else {
    begin = colsStarts[0];
    const std::size_t tagEnd = xml.find('>', begin);
    if (tagEnd == std::string::npos) return std::nullopt;
    // A self-closing <cols/> holds no ranges; it is replaced as a whole.
    if (xml[tagEnd - 1] == '/') {
      end = tagEnd + 1;
    } else {
      const std::string close = "</" + p + "cols>";
      const std::size_t closeAt = xml.find(close, tagEnd);
      if (closeAt == std::string::npos) return std::nullopt;
      end = closeAt + close.size();
      for (const std::size_t at : ElementStarts(xml, p + "col", tagEnd, closeAt)) {
        const std::size_t elementEnd = xml.find('>', at);
        if (xml[elementEnd - 1] != '/') return std::nullopt;  // a <col> has no children
        std::string element = xml.substr(at, elementEnd + 1 - at);
        const auto min = AttributeNumber(element, "min"), max = AttributeNumber(element, "max");
        // Without a readable range there is no telling which columns the element covers, so the
        // whole attempt is given up.
        if (!min || !max || *min > *max) return std::nullopt;
        cols.push_back({*min, *max, std::move(element)});
      }
    }
  }
  for (const auto& [column, look] : columns) {
    std::string element =
        "<" + p + "col min=\"" + std::to_string(column) + "\" max=\"" + std::to_string(column) + "\"/>";
    for (std::size_t k = 0; k < cols.size(); ++k) {
      // A copy, because the entry is erased two lines below while its text is still needed.
      // Changing column 4 of a range 2 to 6 leaves 2 to 3 and 5 to 6 with their old attributes,
      // and gives 4 an element of its own made from the same ones.
      Col range = cols[k];
      if (column < range.min || column > range.max) continue;
      cols.erase(cols.begin() + static_cast<long>(k));
      if (range.min < column) {
        cols.push_back(
            {range.min, column - 1, WithAttribute(range.element, "max", std::to_string(column - 1))});
      }
      if (column < range.max) {
        cols.push_back(
            {column + 1, range.max, WithAttribute(range.element, "min", std::to_string(column + 1))});
      }
      element = WithAttribute(WithAttribute(range.element, "min", std::to_string(column)), "max",
                              std::to_string(column));
      // The list was changed while being walked, so the loop must end here.
      break;
    }
    // With no width set, the width copied from the split range stays.
    if (look.width > 0) {
      element = WithAttribute(WithAttribute(std::move(element), "width", NumberText(look.width)),
                              "customWidth", "1");
    }
    // Written even when the column is visible, so that a hidden="1" copied from the range does not
    // survive.
    element = WithAttribute(std::move(element), "hidden", look.hidden ? "1" : "0");
    cols.push_back({column, column, std::move(element)});
  }
  // The pieces of split ranges were put at the end of the list; the file needs its columns in
  // ascending order.
  std::sort(cols.begin(), cols.end(), [](const Col& x, const Col& y) { return x.min < y.min; });
  std::string out = xml.substr(0, begin);
  out += "<" + p + "cols>";
  for (const Col& c : cols) out += c.element;
  out += "</" + p + "cols>";
  out.append(xml, end, std::string::npos);
  return out;
}

// Rewrites one sheet part: its cells listed in `changes` are replaced, inserted or emptied, keeping
// their style when their look did not change; every other byte of the part stays. Nothing when the
// part is laid out in a way this cannot follow (a changed cell that leads a shared formula).
class SheetRewrite {
 public:
  // Keeps references, so the list and the styles must outlive the object. The changes must be
  // sorted by row and then column, as the walk passes over them once.
  SheetRewrite(const std::vector<CellChange>& changes, AddedStyles& styles, bool date1904)
      : changes_(changes), styles_(styles), date1904_(date1904) {}

  // Whether a cell that held or now holds a formula was written (after run).
  bool touchedFormulas() const { return touchedFormulas_; }

  // A merge of two sorted sequences: the rows and cells in the text, and the changes from next_
  // on. What has been passed in the source is copied to `out` before anything new is added. next_
  // is not set back, so an object serves for one run.
  std::optional<std::string> run(const std::string& xml) {
    const auto prefix = PrefixOf(xml, "worksheet");
    if (!prefix) return std::nullopt;
    p_ = *prefix;
    const auto dataStarts = ElementStarts(xml, p_ + "sheetData", 0, xml.size());
    if (dataStarts.empty()) return std::nullopt;
    const std::size_t openEnd = xml.find('>', dataStarts[0]);
    if (openEnd == std::string::npos) return std::nullopt;
    std::string out;
    out.reserve(xml.size() + changes_.size() * 64);
    // An empty <sheetData/> is opened, and every change goes into a new row. The largest int as
    // the row means "before no row in particular", so all that remain are written.
    if (xml[openEnd - 1] == '/') {
      out.append(xml, 0, openEnd - 1);
      out += ">";
      newRowsBefore(out, std::numeric_limits<int>::max());
      out += "</" + p_ + "sheetData>";
      out.append(xml, openEnd + 1, std::string::npos);
      return out;
    }
    const std::size_t dataEnd = xml.find("</" + p_ + "sheetData>", openEnd);
    if (dataEnd == std::string::npos) return std::nullopt;
    out.append(xml, 0, openEnd + 1);
    std::size_t pos = openEnd + 1;
    int lastRow = 0;
    const std::string rowClose = "</" + p_ + "row>";
    for (const std::size_t rowStart : ElementStarts(xml, p_ + "row", pos, dataEnd)) {
      // A row that starts inside the one just handled means the text is not laid out as plain
      // siblings.
      if (rowStart < pos) return std::nullopt;
      const std::size_t tagEnd = xml.find('>', rowStart);
      const bool empty = xml[tagEnd - 1] == '/';
      const std::size_t closeAt = empty ? tagEnd + 1 : xml.find(rowClose, tagEnd);
      if (closeAt == std::string::npos || closeAt > dataEnd) return std::nullopt;
      const std::size_t rowEnd = empty ? tagEnd + 1 : closeAt + rowClose.size();
      std::string tag = xml.substr(rowStart, tagEnd + 1 - rowStart);
      // The r attribute is optional; a row without one follows the row before it, so after row 4
      // it is row 5.
      const int row = static_cast<int>(AttributeNumber(tag, "r").value_or(lastRow + 1));
      lastRow = row;
      // Whatever stands between two rows, such as line breaks, is copied as well.
      out.append(xml, pos, rowStart - pos);
      newRowsBefore(out, row);
      pos = rowEnd;
      // No change in this row: it is copied byte for byte without looking at its cells. Rows
      // between the previous one and this one have just been written, so the next change is here
      // or further down.
      if (next_ >= changes_.size() || changes_[next_].at.row != row) {
        out.append(xml, rowStart, rowEnd - rowStart);
        continue;
      }
      tag = WithoutAttribute(std::move(tag), "spans");  // the cells may now span more columns
      // An empty row loses its "/" so that it can take cells; its end tag is added after them.
      if (empty) tag.replace(tag.size() - 2, 2, ">");
      out += tag;
      std::size_t cursor = tagEnd + 1;
      if (!empty) {
        int lastColumn = 0;
        const std::string cellClose = "</" + p_ + "c>";
        for (const std::size_t cellStart : ElementStarts(xml, p_ + "c", cursor, closeAt)) {
          if (cellStart < cursor) return std::nullopt;
          const std::size_t cellTagEnd = xml.find('>', cellStart);
          const bool bare = xml[cellTagEnd - 1] == '/';
          const std::size_t cellEnd = bare ? cellTagEnd + 1 : xml.find(cellClose, cellTagEnd);
          if (cellEnd == std::string::npos || cellEnd > closeAt) return std::nullopt;
          const std::size_t after = bare ? cellEnd : cellEnd + cellClose.size();
          const std::string_view cellTag(xml.data() + cellStart, cellTagEnd + 1 - cellStart);
          // A cell may also leave out its address and then stands one column right of the cell
          // before it.
          int column = lastColumn + 1;
          if (const auto ref = AttributeText(cellTag, "r")) {
            const auto address = ParseCellAddress(*ref);
            if (!address) return std::nullopt;
            column = address->column;
          }
          lastColumn = column;
          out.append(xml, cursor, cellStart - cursor);
          newCellsBefore(out, row, column);
          cursor = after;
          if (next_ < changes_.size() && changes_[next_].at == CellAddress{row, column}) {
            const std::string_view content(xml.data() + cellStart, after - cellStart);
            // Just the cell with the ref attribute defines the shared formula. A cell that merely
            // uses it has none and can be replaced like any other.
            if (content.find("t=\"shared\"") != std::string_view::npos &&
                content.find(" ref=\"") != std::string_view::npos) {
              return std::nullopt;  // other cells' formulas are written relative to this one
            }
            if (content.find("<" + p_ + "f") != std::string_view::npos) touchedFormulas_ = true;
            // An empty string stands for a source cell without a style. It must not become
            // nothing, which tells replace() that the source has no such cell.
            replace(out, changes_[next_++], AttributeText(cellTag, "s").value_or(""));
          } else {
            out.append(xml, cellStart, after - cellStart);
          }
        }
      }
      // The changes to the right of the row's last cell, or all of them if the row was empty.
      newCellsBefore(out, row, std::numeric_limits<int>::max());
      // From the cursor on, the source still holds what follows the last cell and the row's own
      // end tag; an opened empty row has neither.
      if (!empty)
        out.append(xml, cursor, rowEnd - cursor);
      else
        out += rowClose;
    }
    out.append(xml, pos, dataEnd - pos);
    // Changes below the last source row.
    newRowsBefore(out, std::numeric_limits<int>::max());
    out.append(xml, dataEnd, std::string::npos);
    return out;
  }

 private:
  // `style`: the style attribute of the cell in the source, nothing when the source has no such cell.
  void replace(std::string& out, const CellChange& change, const std::optional<std::string>& style) {
    if (!change.cell) {
      // Emptied: the cell keeps its look; one the source never had stays away.
      if (style) {
        out += "<" + p_ + "c r=\"" + CellAddressText(change.at) + "\"" +
               (style->empty() ? "" : " s=\"" + *style + "\"") + "/>";
      }
      return;
    }
    const CellData& d = *change.cell;
    if (!d.formula.empty()) touchedFormulas_ = true;
    // The old style text can be reused as it stands when number format, bold and italic were not
    // touched. Otherwise the old index goes to CellXml as the style to copy from.
    const bool sameLook = style && !change.lookChanged;
    std::optional<std::size_t> lookFrom;
    if (style && !style->empty() && !sameLook) {
      std::size_t index = 0;
      const auto parsed = std::from_chars(style->data(), style->data() + style->size(), index);
      // A style that is no number leaves lookFrom empty, and the cell gets a style built from its
      // look alone.
      if (parsed.ec == std::errc{}) lookFrom = index;
    }
    std::string xml = CellXml(change.at, CellView{d.value, d.numberFormat, d.bold, d.formula, d.italic},
                              styles_, date1904_, sameLook ? style : std::nullopt, lookFrom);
    if (!p_.empty()) xml = Prefixed(xml);
    out += xml;
  }

  // The cells the writer makes carry no prefix; a prefixed part gets its own.
  std::string Prefixed(const std::string& xml) const {
    std::string out;
    for (std::size_t i = 0; i < xml.size(); ++i) {
      out += xml[i];
      if (xml[i] == '<') {
        if (i + 1 < xml.size() && xml[i + 1] == '/') out += xml[++i];
        out += p_;
      }
    }
    return out;
  }

  void newCellsBefore(std::string& out, int row, int column) {
    // Stops before `column` itself, so that a change to the cell at that place is left for the
    // caller, who knows the old cell's style.
    while (next_ < changes_.size() && changes_[next_].at.row == row && changes_[next_].at.column < column) {
      replace(out, changes_[next_++], std::nullopt);
    }
  }

  void newRowsBefore(std::string& out, int row) {
    while (next_ < changes_.size() && changes_[next_].at.row < row) {
      const int r = changes_[next_].at.row;
      out += "<" + p_ + "row r=\"" + std::to_string(r) + "\">";
      // Takes every change of row r, at least the one just looked at, so the outer loop always
      // moves on.
      newCellsBefore(out, r, std::numeric_limits<int>::max());
      out += "</" + p_ + "row>";
    }
  }

  const std::vector<CellChange>& changes_;
  AddedStyles& styles_;
  bool date1904_;
  std::string p_;
  // Index of the first change not yet written. The helpers and run() all advance it, which is what
  // keeps a change from being written twice.
  std::size_t next_ = 0;
  bool touchedFormulas_ = false;
};

std::string SetSizeAttribute(std::string element, long size) {
  // The caller has found the attribute with the same search before; there is no check here. The 7
  // is the length of the searched text up to and with the opening quote.
  const std::size_t at = element.find(" size=\"");
  const std::size_t begin = at + 7;
  return element.replace(begin, element.find('"', begin) - begin, std::to_string(size));
}

// The document properties list the worksheets' names (Excel writes them; file browsers show them):
// new sheets join that list. Nothing when the part has no such list, which is then kept as it was.
std::optional<std::string> PropertiesWithSheets(std::string xml, const std::vector<std::string>& names) {
  const auto vt = PrefixOf(xml, "vector");
  if (!vt) return std::nullopt;
  const std::string lpstr = "<" + *vt + "lpstr>", lpstrClose = "</" + *vt + "lpstr>";
  // The part holds two lists: headings with counts ("Worksheets", 2) and, under TitlesOfParts, the
  // names themselves. Both must be extended together, so a part where either is not found in this
  // order is left alone.
  const std::size_t heading = xml.find(lpstr + "Worksheets" + lpstrClose);
  const std::size_t titles = xml.find("TitlesOfParts");
  if (heading == std::string::npos || titles == std::string::npos || titles < heading) return std::nullopt;
  const std::string i4 = "<" + *vt + "i4>";
  const std::size_t countAt = xml.find(i4, heading);
  if (countAt == std::string::npos || countAt > titles) return std::nullopt;
  const std::size_t digits = countAt + i4.size();
  long count = 0;
  const auto parsed = std::from_chars(xml.data() + digits, xml.data() + xml.size(), count);
  if (parsed.ec != std::errc{} || count < 0) return std::nullopt;
  const std::size_t vectorAt = xml.find("<" + *vt + "vector", titles);
  if (vectorAt == std::string::npos) return std::nullopt;
  const std::size_t vectorTagEnd = xml.find('>', vectorAt);
  if (vectorTagEnd == std::string::npos) return std::nullopt;
  const auto size = AttributeNumber(std::string_view(xml).substr(vectorAt, vectorTagEnd - vectorAt), "size");
  if (!size) return std::nullopt;
  // The worksheets' names come first; the new ones go after them.
  std::size_t insertAt = vectorTagEnd + 1;
  // Steps over as many names as the count says. With 2 worksheets and 1 named range, a new sheet
  // goes in third place; the count becomes 3 and the vector's size grows from 3 to 4.
  for (long i = 0; i < count; ++i) {
    const std::size_t end = xml.find(lpstrClose, insertAt);
    if (end == std::string::npos) return std::nullopt;
    insertAt = end + lpstrClose.size();
  }
  std::string added;
  for (const std::string& name : names) added += lpstr + EscapeXml(name) + lpstrClose;
  const std::size_t digitsEnd = static_cast<std::size_t>(parsed.ptr - xml.data());
  // The three edits go from the back of the text to the front: names, vector tag, count. An
  // earlier edit thus leaves the offsets of the later ones valid.
  xml.insert(insertAt, added);
  const auto newCount = static_cast<long>(names.size());
  xml.replace(vectorAt, vectorTagEnd - vectorAt,
              SetSizeAttribute(xml.substr(vectorAt, vectorTagEnd - vectorAt), *size + newCount));
  xml.replace(digits, digitsEnd - digits, std::to_string(count + newCount));
  return xml;
}

std::string InsertBeforeLastEndTag(std::string xml, std::string_view added) {
  xml.insert(xml.rfind("</"), added);  // callers checked there is one
  return xml;
}

std::string FolderOf(std::string_view part) {
  // The slash stays on the result, so "xl/workbook.xml" gives "xl/" and a part at the root gives
  // "", and a name can be appended to either.
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

struct NewSheet {
  const MemorySheet* sheet;
  std::size_t beforeSource;  // index of the source sheet it goes before; the source count when last
};

struct ZipCloser {
  // Drops the pending changes without writing them; it runs when an exception leaves before the
  // archive was closed.
  void operator()(zip_t* z) const { zip_discard(z); }
};

void ReplacePart(zip_t* z, const std::string& name, std::string text, const std::filesystem::path& target,
                 std::vector<std::unique_ptr<std::string>>& keep) {
  // libzip keeps a pointer to the bytes and reads them at zip_close. Each text has its own heap
  // string, because a short string held directly in the vector would move when the vector grows.
  keep.push_back(std::make_unique<std::string>(std::move(text)));
  const std::string& data = *keep.back();
  // The last argument 0 leaves the buffer with us; libzip must not free it.
  zip_source_t* source = zip_source_buffer(z, data.data(), data.size(), 0);
  if (source == nullptr || zip_file_add(z, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    // On success the archive owns the source; after a failed add it is still ours to free.
    if (source != nullptr) zip_source_free(source);
    throw FileSaveError(target,
                        std::string("the part ") + name + " cannot be written (" + zip_strerror(z) + ")");
  }
}

}  // namespace

namespace {

// `write` false: only whether the package can be kept, nothing written.
bool KeepPackage(const MemoryWorkbook& constBook, const std::filesystem::path& sourcePath,
                 const std::filesystem::path& target, const XlsxReadOptions& options, bool write) {
  auto& book = const_cast<MemoryWorkbook&>(constBook);  // only read; the interface is non-const
  std::error_code ec;
  // False here and below means "this package cannot be kept", not an error; the caller can still
  // write the whole file anew. The error_code overload makes an unreadable path count as no file
  // instead of throwing.
  if (book.fromXls() || sourcePath.empty() || !std::filesystem::is_regular_file(sourcePath, ec)) return false;

  std::optional<ZipArchive> archive;
  XlsxWorkbookInfo source;
  std::vector<XlsxRelationship> workbookRels;
  std::string propertiesPart, propertiesXml;
  std::string worksheetType, workbookPart, workbookXml, relsXml, typesXml, stylesPart, stylesXml;
  try {
    archive.emplace(ZipArchive::Open(sourcePath, options.zip));
    // The empty part name stands for the package itself, whose relationships lead to the workbook
    // part.
    for (const auto& rel : ReadRelationships(*archive, "")) {
      if (IsRelationshipType(rel.type, "officeDocument") && !rel.external) workbookPart = rel.target;
      if (IsRelationshipType(rel.type, "extended-properties") && !rel.external &&
          archive->contains(rel.target)) {
        propertiesPart = rel.target;
      }
    }
    if (workbookPart.empty()) return false;
    workbookRels = ReadRelationships(*archive, workbookPart);
    for (const auto& rel : workbookRels) {
      if (IsRelationshipType(rel.type, "styles") && !rel.external) stylesPart = rel.target;
      if (IsRelationshipType(rel.type, "worksheet")) worksheetType = rel.type;  // transitional or strict
    }
    // A new sheet needs a styles part to extend, a relationship type to copy and a content type
    // list to be entered in.
    if (stylesPart.empty() || worksheetType.empty() || !archive->contains("[Content_Types].xml"))
      return false;
    workbookXml = ReadPart(*archive, workbookPart);
    XlsxWorkbookHandler handler(source);
    // The parsed form gives the sheet names for the comparison; the text is kept as well, because
    // the changes are spliced into it.
    ParseXmlText(workbookXml, handler, sourcePath, workbookPart);
    relsXml = ReadPart(*archive, RelationshipsPartOf(workbookPart));
    typesXml = ReadPart(*archive, "[Content_Types].xml");
    stylesXml = ReadPart(*archive, stylesPart);
    if (!propertiesPart.empty()) propertiesXml = ReadPart(*archive, propertiesPart);
  } catch (const RuntimeError&) {
    // A source that is no longer readable is treated like one that cannot be followed.
    return false;
  }

  // The sheets the workbook read from the source are, in order, the source's sheets; the others
  // are new. A sheet renamed or moved, or a new one the source already has (saved before), takes
  // the full rewrite.
  std::vector<NewSheet> added;
  std::vector<SheetChanges> changes(source.sheets.size());
  std::size_t next = 0;
  const std::size_t sourceCount = source.sheets.size();
  const auto inSource = [&](const std::string& name) {
    return std::any_of(source.sheets.begin(), source.sheets.end(),
                       [&](const XlsxSheetEntry& e) { return e.name == name; });
  };
  for (int i = 1; i <= book.sheetCount(); ++i) {
    const MemorySheet& sheet = book.sheet(i);
    if (!sheet.changes().isNew()) {
      // `next` runs through the source's sheets in step with the book's old ones, so a renamed,
      // moved or removed sheet shows as a name that does not match.
      if (next >= sourceCount || source.sheets[next].name != sheet.name()) return false;
      auto changed = Changes(sheet);
      if (!changed) return false;
      changes[next++] = std::move(*changed);
    } else if (inSource(sheet.name())) {
      return false;
    } else {
      bool fits = true;
      sheet.forEachCell(
          [&](const CellAddress&, const CellView& cell) { fits = fits && FitsACell(cell.value); });
      if (!fits) return false;
      // `next` is the source sheet still to come: a new sheet between the first and second source
      // sheets gets 1, one at the end gets the source count. Several at the same place keep their
      // order.
      added.push_back({&sheet, next});
    }
  }
  if (next != sourceCount) return false;  // a sheet was removed

  // The sheets list of the workbook part, one element per source sheet.
  const auto prefix = PrefixOf(workbookXml, "sheets");
  if (!prefix) return false;
  std::size_t sheetsEnd = workbookXml.find("</" + *prefix + "sheets>");
  if (sheetsEnd == std::string::npos) return false;
  std::vector<std::size_t> sheetStarts = ElementStarts(workbookXml, *prefix + "sheet", 0, sheetsEnd);
  // From here on sheets are matched to their elements by position, so the two counts must agree.
  if (sheetStarts.size() != sourceCount || sheetStarts.empty()) return false;
  // Sheets hidden or shown: their elements' state (last first, so the earlier offsets hold).
  bool statesChanged = false;
  for (std::size_t j = sourceCount; j-- > 0;) {
    if (!changes[j].hidden) continue;
    const std::size_t tagEnd = workbookXml.find('>', sheetStarts[j]);
    std::string element = workbookXml.substr(sheetStarts[j], tagEnd - sheetStarts[j]);
    // A visible sheet is one without the state attribute, so showing a sheet removes it.
    element = *changes[j].hidden ? WithAttribute(std::move(element), "state", "hidden")
                                 : WithoutAttribute(std::move(element), "state");
    workbookXml.replace(sheetStarts[j], tagEnd - sheetStarts[j], element);
    statesChanged = true;
  }
  if (statesChanged) {
    // The state edits changed the length of the text, so the offsets taken before are out of date.
    sheetsEnd = workbookXml.find("</" + *prefix + "sheets>");
    sheetStarts = ElementStarts(workbookXml, *prefix + "sheet", 0, sheetsEnd);
  }
  long maxSheetId = 0;
  std::string idAttribute;
  std::vector<std::string> sheetIds;
  for (const std::size_t at : sheetStarts) {
    const std::string_view element(workbookXml.data() + at, workbookXml.find('>', at) - at);
    // New sheets are numbered on from the highest id in use.
    maxSheetId = std::max(maxSheetId, AttributeNumber(element, "sheetId").value_or(0));
    const std::size_t id = element.find(":id=\"");
    if (id == std::string_view::npos) return false;
    // Goes back to the blank before the attribute to get its full name: from ` r:id="rId1"` the
    // name is "r:id" and, 5 characters after the colon, the value is "rId1".
    const std::size_t space = element.rfind(' ', id);
    idAttribute = std::string(element.substr(space + 1, id + 3 - space - 1));
    const std::size_t value = id + 5;
    sheetIds.emplace_back(element.substr(value, element.find('"', value) - value));
  }
  // The relationship id's prefix may be declared on each sheet element (openpyxl) or on the root:
  // the new elements declare it themselves.
  const std::string idPrefix = idAttribute.substr(0, idAttribute.find(':'));
  const std::size_t declared = workbookXml.find("xmlns:" + idPrefix + "=\"");
  if (declared == std::string::npos) return false;
  // 8 is the length of "xmlns:" plus that of the equals sign and quote. Copying the address from
  // the file keeps the namespace the package itself uses.
  const std::size_t uriStart = declared + idPrefix.size() + 8;
  const std::string idNamespace = " xmlns:" + idPrefix + "=\"" +
                                  workbookXml.substr(uriStart, workbookXml.find('"', uriStart) - uriStart) +
                                  "\"";
  const bool date1904 = workbookXml.find("date1904=\"1\"") != std::string::npos ||
                        workbookXml.find("date1904=\"true\"") != std::string::npos;

  std::optional<AddedStyles> styles = AddedStyles::Parse(stylesXml);
  // InsertBeforeLastEndTag needs an end tag in both texts and does not check for one.
  if (!styles || relsXml.rfind("</") == std::string::npos || typesXml.rfind("</") == std::string::npos) {
    return false;
  }

  const std::string folder = FolderOf(workbookPart);
  // Changed sheets: their parts rewritten cell by cell.
  std::vector<std::pair<std::string, std::string>> rewritten;  // part name, text
  for (std::size_t j = 0; j < sourceCount; ++j) {
    // Unchanged sheets stay in the archive as they are.
    if (changes[j].empty()) continue;
    std::string part;
    for (const auto& rel : workbookRels) {
      if (rel.id == sheetIds[j] && IsRelationshipType(rel.type, "worksheet") && !rel.external)
        part = rel.target;
    }
    if (part.empty()) return false;
    try {
      std::optional<std::string> text = ReadPart(*archive, part);
      // The columns come first and the cells are then edited in the result; both steps can add to
      // the part, so the second must work on the text of the first.
      if (!changes[j].columns.empty()) text = WithColumns(*text, changes[j].columns);
      if (!text) return false;
      SheetRewrite rewrite(changes[j].cells, *styles, date1904);
      if (!changes[j].cells.empty()) text = rewrite.run(*text);
      if (!text) return false;
      // The calculation chain lists formula cells; a stale one makes spreadsheet programs repair the file.
      if (rewrite.touchedFormulas() && archive->contains(folder + "calcChain.xml")) return false;
      rewritten.emplace_back(part, std::move(*text));
    } catch (const RuntimeError&) {
      return false;
    }
  }

  // The point where checking ends. The changed sheets have been rewritten in memory by now, since
  // only that shows whether their layout can be followed. Below this line the function returns
  // true or throws, and no longer answers false.
  if (!write) return true;
  if (added.empty() && rewritten.empty() && !statesChanged) {
    // Nothing changed: the source itself is the saved file.
    if (std::filesystem::equivalent(sourcePath, target, ec)) return true;
    AtomicFileReplacement file(target);
    if (!std::filesystem::copy_file(sourcePath, file.temporaryPath(),
                                    std::filesystem::copy_options::overwrite_existing, ec)) {
      throw FileSaveError(target, "the file cannot be written (" + ec.message() + ")");
    }
    file.commit();
    return true;
  }

  // New parts: a free name for each sheet and relationship.
  std::vector<std::string> partNames, relIds;
  int sheetNumber = 1;
  int relNumber = 1;
  std::string relsAdded, typesAdded;
  std::vector<std::string> sheetElements(added.size());
  for (std::size_t k = 0; k < added.size(); ++k) {
    // Skips the numbers the archive already uses. The increment after use keeps two new sheets
    // apart, as the archive does not contain the first one yet: with sheet1 to sheet3 present they
    // get 4 and 5.
    while (archive->contains(folder + "worksheets/sheet" + std::to_string(sheetNumber) + ".xml"))
      ++sheetNumber;
    const std::string local = "worksheets/sheet" + std::to_string(sheetNumber++) + ".xml";
    while (relsXml.find("Id=\"rId" + std::to_string(relNumber) + "\"") != std::string::npos) ++relNumber;
    const std::string relId = "rId" + std::to_string(relNumber++);
    partNames.push_back(folder + local);
    // The target here is relative to the workbook part's folder, while the content type entry
    // below names the part from the package root with a leading slash.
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
    // Counts the new sheets that end up in front of source sheet j. With two source sheets and one
    // new sheet between them the positions become 0 and 2.
    for (const NewSheet& s : added) before += s.beforeSource <= j ? 1 : 0;
    newPosition[j] = static_cast<long>(j + before);
  }
  std::string newWorkbook;
  std::size_t done = 0;
  // One round more than there are source sheets: the last one stands at the end tag of the list
  // and takes the sheets that go after all the others.
  for (std::size_t j = 0; j <= sourceCount; ++j) {
    const std::size_t at = j < sourceCount ? sheetStarts[j] : sheetsEnd;
    newWorkbook.append(workbookXml, done, at - done);
    done = at;
    for (std::size_t k = 0; k < added.size(); ++k) {
      if (added[k].beforeSource == j) newWorkbook += sheetElements[k];
    }
  }
  newWorkbook.append(workbookXml, done, std::string::npos);
  // These attributes name sheets by position. Left alone, a name local to the second sheet would
  // belong to the inserted one.
  for (const std::string_view attribute : {"localSheetId", "activeTab", "firstSheet"}) {
    newWorkbook = RemapAttribute(newWorkbook, attribute, newPosition);
  }

  std::vector<std::string> sheetTexts;
  // The texts are made before the styles part is written, since making them is what adds the
  // styles.
  for (const NewSheet& s : added) sheetTexts.push_back(SheetXml(*s.sheet, *styles, date1904));

  AtomicFileReplacement file(target);
  if (!std::filesystem::copy_file(sourcePath, file.temporaryPath(),
                                  std::filesystem::copy_options::overwrite_existing, ec)) {
    throw FileSaveError(target, "the file cannot be written (" + ec.message() + ")");
  }
  int error = 0;
  // Opens the copy, not the source or the target, so libzip changes a file nobody else uses yet.
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(file.temporaryPath().string().c_str(), 0, &error));
  if (!z) throw FileSaveError(target, "the copied package cannot be opened");
  std::vector<std::unique_ptr<std::string>> keep;  // libzip reads the buffers at close
  // Hiding a sheet changes this part alone; the relationships and content types change just when
  // sheets are added.
  if (!added.empty() || statesChanged) ReplacePart(z.get(), workbookPart, newWorkbook, target, keep);
  if (!added.empty()) {
    ReplacePart(z.get(), RelationshipsPartOf(workbookPart), InsertBeforeLastEndTag(relsXml, relsAdded),
                target, keep);
    ReplacePart(z.get(), "[Content_Types].xml", InsertBeforeLastEndTag(typesXml, typesAdded), target, keep);
    std::vector<std::string> names;
    for (const NewSheet& s : added) names.push_back(s.sheet->name());
    if (auto properties =
            propertiesPart.empty() ? std::nullopt : PropertiesWithSheets(propertiesXml, names)) {
      ReplacePart(z.get(), propertiesPart, std::move(*properties), target, keep);
    }
  }
  // After the rewritten and the new sheets have all asked for their styles. If none was added the
  // source's styles part stays byte for byte.
  if (styles->changed()) ReplacePart(z.get(), stylesPart, styles->text(), target, keep);
  for (std::size_t k = 0; k < added.size(); ++k) {
    ReplacePart(z.get(), partNames[k], sheetTexts[k], target, keep);
  }
  for (auto& [part, text] : rewritten) ReplacePart(z.get(), part, std::move(text), target, keep);
  // This is where libzip reads the kept buffers and writes the archive. On failure the handle
  // stays valid, so its message can be read and ZipCloser still discards it.
  if (zip_close(z.get()) < 0) {
    throw FileSaveError(target, std::string("the file cannot be written (") + zip_strerror(z.get()) + ")");
  }
  // A successful close has freed the handle; without the release ZipCloser would discard it a
  // second time.
  z.release();
  // The target is replaced last, when the archive is complete.
  file.commit();
  return true;
}

}  // namespace

bool SaveKeepingPackage(const MemoryWorkbook& book, const std::filesystem::path& source,
                        const std::filesystem::path& target, const XlsxReadOptions& options) {
  // A false result comes back before the target is touched, so another way of saving can follow
  // directly.
  return KeepPackage(book, source, target, options, true);
}

bool CanSaveKeepingPackage(const MemoryWorkbook& book, const std::filesystem::path& source,
                           const XlsxReadOptions& options) {
  // Does the same comparison and in-memory rewriting as a real save, so it costs about as much
  // reading. The empty target is not used, because the function returns before it would be.
  return KeepPackage(book, source, {}, options, false);
}

}  // namespace vlrs
