#include "platform/xls_code_page.h"

#include <iconv.h>

#include "base/cp1252.h"
#include "platform/file_structure_error.h"

namespace vlrs {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string IconvName(std::uint16_t codePage) {
  switch (codePage) {
    case 367:
    case 20127:
      return "ASCII";
    case 10000:
    case 32768:
      return "MACINTOSH";
    case 65001:
      return "UTF-8";
    default:
      return "CP" + std::to_string(codePage);
  }
}

}  // namespace

XlsCodePage::XlsCodePage(std::uint16_t codePage) : codePage_(codePage) {}

XlsCodePage::~XlsCodePage() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

std::string XlsCodePage::toUtf8(std::string_view bytes) {
  // 1200 (UTF-16) is what Excel 97 and later write; their byte strings are then Latin-1 anyway.
  if (codePage_ == 1252 || codePage_ == 1200 || codePage_ == 32769) return Cp1252ToUtf8(bytes);
  if (converter_ == nullptr) {
    const iconv_t cd = iconv_open("UTF-8", IconvName(codePage_).c_str());
    if (cd == kNoConverter) {
      throw FileStructureError("its text is in code page " + std::to_string(codePage_) +
                               ", which cannot be read here");
    }
    converter_ = cd;
  }
  const auto cd = static_cast<iconv_t>(converter_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
    // A byte the code page does not assign: show it as U+FFFD and go on.
    if (outLeft < 3) break;
    *outPtr++ = static_cast<char>(0xEF);
    *outPtr++ = static_cast<char>(0xBF);
    *outPtr++ = static_cast<char>(0xBD);
    outLeft -= 3;
    ++in;
    --inLeft;
  }
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace vlrs
