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
    if (phoneticDepth_ > 0) --phoneticDepth_;
  } else if (name == "t") {
    inText_ = false;
  }
}

std::string XlsxStringItemCollector::take() {
  std::string out = std::move(text_);
  text_.clear();
  phoneticDepth_ = 0;
  inText_ = false;
  tookTooLong_ = tooLong_;
  tooLong_ = false;
  if (!tookTooLong_) {
    DecodeXmlCharEscapes(out);
    tookTooLong_ = IsTooLongForACell(out);
  }
  if (tookTooLong_) out.clear();
  return out;
}

void XlsxSharedStringsHandler::startElement(std::string_view name, const XmlAttributes& atts) {
  if (name == "si") {
    inItem_ = true;
    item_.take();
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

void XlsxSharedStringsHandler::endElement(std::string_view name) {
  if (name == "si") {
    out_.push_back(item_.take());
    if (item_.tookTooLong()) tooLong_.push_back(out_.size() - 1);
    inItem_ = false;
  } else if (inItem_) {
    item_.end(name);
  }
}

void XlsxSharedStringsHandler::characters(std::string_view text) {
  if (inItem_) item_.characters(text);
}

}  // namespace vlrs
