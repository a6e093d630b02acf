/*
 * Collects the texts of string items from XML events and files them in the shared string table.
 * Between <si> and </si> the handler passes events to the collector and then adds the finished
 * text; plain items skip the collector. Cells refer to items by position, so an item without
 * usable text still has to take up an entry.
 */
#include "platform/xlsx_shared_strings.h"

#include <cstdlib>

#include "platform/xlsx_text.h"

namespace vlrs {

void XlsxStringItemCollector::start(std::string_view name) {
  if (name == "rPh") {
    ++phoneticDepth_;
  } else if (name == "t") {
    inText_ = true;
  }
}

void XlsxStringItemCollector::end(std::string_view name) {
  if (name == "rPh") {
    // The guard keeps a stray end tag from taking the depth below zero, where characters() would
    // drop all text.
    if (phoneticDepth_ > 0) --phoneticDepth_;
  } else if (name == "t") {
    inText_ = false;
  }
}

std::string_view XlsxStringItemCollector::finish() {
  // The view returned last time points into text_, so clearing waits until now or the next text.
  // Without it, an item with no text would repeat the previous one.
  if (finished_) text_.clear();
  phoneticDepth_ = 0;
  inText_ = false;
  tookTooLong_ = tooLong_;
  tooLong_ = false;
  if (!tookTooLong_) {
    // The limit applies to the decoded text, where "_x0041_" is the single character "A".
    DecodeXmlCharEscapes(text_);
    tookTooLong_ = IsTooLongForACell(text_);
  }
  if (tookTooLong_) text_.clear();
  finished_ = true;
  return text_;
}

std::string XlsxStringItemCollector::take() {
  std::string out(finish());
  text_.clear();
  return out;
}

void XlsxSharedStringsHandler::startElement(std::string_view name, const XmlAttributes& atts) {
  if (name == "si") {
    inItem_ = true;
    // The result is dropped: this call only resets the collector for the new item.
    item_.finish();
  } else if (inItem_) {
    item_.start(name);
  } else if (name == "sst") {
    // uniqueCount is only a hint, and a hostile one must not make us reserve gigabytes.
    if (const auto count = atts.get("uniqueCount")) {
      const unsigned long n = std::strtoul(std::string(*count).c_str(), nullptr, 10);
      if (n > 0 && n <= (1UL << 20)) out_.reserve(n);
    }
  }
}

void XlsxSharedStringsHandler::addItem(std::string_view text, bool tooLong) {
  // A text the table refuses is replaced by an empty entry, so later indexes do not shift. Entries
  // are only appended, which keeps the noted indexes ascending for the sheet handler's binary
  // search.
  if (!out_.add(text)) {
    out_.add({});
    tooLong = true;
  }
  if (tooLong) tooLong_.push_back(out_.size() - 1);
}

void XlsxSharedStringsHandler::textLeafElement(std::string_view name, const XmlAttributes& atts,
                                               std::string_view child, std::string_view text) {
  // Nearly every item: <si><t>text</t></si>, its text plain and without "_xHHHH_" escapes, is
  // the item as it stands; the collector would give the same.
  if (inItem_ || name != "si" || child != "t" || text.size() > kMaxStoredCellBytes ||
      text.find("_x") != std::string_view::npos) {
    XmlContentHandler::textLeafElement(name, atts, child, text);
    return;
  }
  const bool tooLong = IsTooLongForACell(text);
  addItem(tooLong ? std::string_view() : text, tooLong);
}

void XlsxSharedStringsHandler::endElement(std::string_view name) {
  if (name == "si") {
    const std::string_view text = item_.finish();
    addItem(text, item_.tookTooLong());
    inItem_ = false;
  } else if (inItem_) {
    item_.end(name);
  }
}

void XlsxSharedStringsHandler::characters(std::string_view text) {
  if (inItem_) item_.characters(text);
}

}  // namespace vlrs
