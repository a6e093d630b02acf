/*
 * Turns a password into a field that varies with the clock and a random draw, and back.
 * ScrambledPasswordField takes its inputs from the context, runs ScramblePassword and URL-encodes
 * the result. The work is done on single Windows-1252 bytes, so the digit sum and its position
 * each fit one byte. UnscramblePassword starts from the last byte, which tells where the sum is,
 * and then lowers the other bytes again.
 */
#include "gateway/password_scrambler.h"

#include <algorithm>
#include <cmath>

#include "base/cp1252.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "gateway/url_encode.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr int kMaxCode = 255;

int DigitSum(long long n) {
  int sum = 0;
  for (n = n < 0 ? -n : n; n > 0; n /= 10) sum += static_cast<int>(n % 10);
  return sum;
}

int TimeDigitSum(const LocalDateTime& t) {
  // The fields are added first and the digits summed afterwards: a total of 2093 gives 14.
  return DigitSum(static_cast<long long>(t.year) + t.month + t.day + t.hour + t.minute + t.second);
}

char CodeByte(long long code) {
  // A code outside one byte is refused, since wrapping it would lose the original character.
  if (code < 0 || code > kMaxCode) throw RuntimeError(kErrInvalidProcedureCall, kInvalidProcedureCallText);
  return static_cast<char>(static_cast<unsigned char>(code));
}

// 1..length from u in [0, 1); a port that strays outside still gives a valid position.
std::size_t InsertPosition(double u, std::size_t length) {
  if (length == 0) return 1;
  const double scaled = std::floor(u * static_cast<double>(length));
  if (!(scaled >= 0.0)) return 1;  // negative or NaN
  if (scaled >= static_cast<double>(length)) return length;
  return static_cast<std::size_t>(scaled) + 1;
}

}  // namespace

std::string ScramblePassword(std::string_view password, const LocalDateTime& now, Random& random) {
  const long long sum = TimeDigitSum(now);
  const std::string codes = Utf8ToCp1252(password);
  const std::size_t length = codes.size();

  std::string shifted;
  shifted.reserve(length);
  for (std::size_t j = 1; j <= length; ++j) {
    const auto c = static_cast<unsigned char>(codes[j - 1]);
    // With "ab", sum 10 and r = 2, 97 + 10 + 1 and 98 + 10 + 0 both give 108, and the output is
    // 108, 10, 108, 2.
    shifted.push_back(CodeByte(c + sum + static_cast<long long>(length - j)));
  }

  const std::size_t r = InsertPosition(random.uniform(), length);
  std::string out;
  out.reserve(length + 2);
  for (std::size_t k = 1; k <= length; ++k) {
    if (k == r) out.push_back(CodeByte(sum));
    out.push_back(shifted[k - 1]);
  }
  out.push_back(CodeByte(static_cast<long long>(r)));
  return Cp1252ToUtf8(out);
}

std::optional<std::string> UnscramblePassword(std::string_view scrambled) {
  if (scrambled.empty()) return std::nullopt;
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(scrambled[i]); };
  if (scrambled.size() == 1) {
    if (byteAt(0) == 1) return std::string();
    return std::nullopt;
  }
  // One character already makes three bytes, so two cannot come from ScramblePassword.
  if (scrambled.size() == 2) return std::nullopt;

  const std::size_t length = scrambled.size() - 2;
  const std::size_t r = byteAt(scrambled.size() - 1);
  if (r < 1 || r > length) return std::nullopt;
  const int sum = byteAt(r - 1);
  if (sum < 1) return std::nullopt;

  std::string password;
  password.reserve(length);
  for (std::size_t i = 0, j = 1; i < length + 1; ++i) {
    if (i == r - 1) continue;
    // Here i walks the bytes and j the password characters; j stands still at the inserted sum, so
    // the raise taken off matches the one added.
    const long long code = static_cast<long long>(byteAt(i)) - sum - static_cast<long long>(length - j);
    if (code < 0) return std::nullopt;
    password.push_back(static_cast<char>(static_cast<unsigned char>(code)));
    ++j;
  }
  return password;
}

std::string ScrambledPasswordField(Context& context) {
  return UrlEncode(ScramblePassword(Trim(context.state.Password), context.clock().now(), context.random()));
}

}  // namespace vlrs
