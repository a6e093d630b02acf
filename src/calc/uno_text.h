/*
 * Converts text between the add-in's UTF-8 strings and UNO's UTF-16 strings, with one function for
 * each direction.
 */
#pragma once
#include <rtl/ustring.hxx>

#include <string>
#include <string_view>

namespace vlrs::calc {

// UTF-8 inside the add-in, UTF-16 on UNO.
inline std::string Utf8(const rtl::OUString& s) {
  const rtl::OString bytes = rtl::OUStringToOString(s, RTL_TEXTENCODING_UTF8);
  // The explicit length keeps embedded NUL characters.
  return std::string(bytes.getStr(), static_cast<std::size_t>(bytes.getLength()));
}

inline rtl::OUString Uno(std::string_view s) {
  return rtl::OUString(s.data(), static_cast<sal_Int32>(s.size()), RTL_TEXTENCODING_UTF8);
}

}  // namespace vlrs::calc
