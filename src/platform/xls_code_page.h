#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vlrs {

// Byte strings of an Excel 95 workbook to UTF-8, in the Windows code page its CODEPAGE record names
// (1252 when it has none).
class XlsCodePage {
 public:
  explicit XlsCodePage(std::uint16_t codePage = 1252);
  ~XlsCodePage();
  XlsCodePage(const XlsCodePage&) = delete;
  XlsCodePage& operator=(const XlsCodePage&) = delete;

  // Throws FileStructureError for a code page this system cannot convert.
  std::string toUtf8(std::string_view bytes);

 private:
  std::uint16_t codePage_;
  void* converter_ = nullptr;  // iconv_t, opened on the first string of a code page beyond 1252
};

}  // namespace vlrs
