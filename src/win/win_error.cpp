/*
 * Asks Windows for an error code's message and falls back to the bare number when there is none.
 */
#include "win/win_error.h"

#include <windows.h>

#include "win/wide_text.h"

namespace vlrs::win {

std::string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  // Inserts such as %1 stay unexpanded, since no arguments are passed; the system allocates the
  // buffer, so LocalFree must release it.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  // Also reached when trimming leaves nothing; code 5 would give "error 5".
  if (text.empty()) return "error " + std::to_string(code);
  return Narrow(text);
}

}  // namespace vlrs::win
