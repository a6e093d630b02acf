#include "host/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/text.h"

namespace vlrs {

namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double, rounded as the host shows numbers: to 15 significant digits first,
// then half away from zero at the wanted place, on the decimal digits (so 2.675 shows as 2.68).

struct Fixed {
  std::string intDigits;   // no leading zeros; empty for a value below 1
  std::string fracDigits;  // exactly the wanted number of digits
};

// `a` >= 0 and finite. 15 significant digits and the position of the decimal point: a = 0.d1d2... *
// 10^pointPos.
void SignificantDigits(double a, std::string& digits, int& pointPos) {
  if (a == 0.0) {
    digits = "0";
    pointPos = 1;
    return;
  }
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
  digits.clear();
  const char* p = buf;
  for (; p != r.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  int exponent = 0;
  if (p != r.ptr) std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, r.ptr, exponent);
  pointPos = exponent + 1;
}

// Rounds the digit string to `keep` digits (half away from zero); pointPos grows on a carry out.
void RoundDigits(std::string& digits, int& pointPos, int keep) {
  if (keep >= static_cast<int>(digits.size())) return;
  if (keep < 0) {
    digits = "0";
    pointPos = 1;
    return;
  }
  const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
  digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      char& c = digits[static_cast<std::size_t>(i)];
      if (c == '9') {
        c = '0';
      } else {
        ++c;
        break;
      }
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++pointPos;
    }
  }
  if (digits.empty()) {
    digits = "0";
    pointPos = 1;
  }
}

// A value that is a whole number of the wanted place's units (most amounts and counts) at most 15
// digits long: its digits come straight from that integer. The product is within half a unit in
// the last place of the integer, far inside the half step of 15 significant digits, so rounding to
// 15 significant digits and then to the place gives the same digits.
bool WholeUnitsToFixed(double a, int decimals, Fixed& f) {
  static constexpr std::array<double, 16> kPowers{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (decimals < 0 || decimals >= static_cast<int>(kPowers.size())) return false;
  const double scaled = a * kPowers[static_cast<std::size_t>(decimals)];
  if (!(scaled < 1e15) || scaled != std::floor(scaled)) return false;
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(scaled)).ptr;
  const auto size = static_cast<std::size_t>(end - buf);
  const auto places = static_cast<std::size_t>(decimals);
  if (size > places) {
    f.intDigits.assign(buf, size - places);
    f.fracDigits.assign(buf + (size - places), places);
  } else {
    f.intDigits.clear();
    f.fracDigits.assign(places - size, '0');
    f.fracDigits.append(buf, size);
  }
  // A zero integer part is written as no digits.
  if (f.intDigits == "0") f.intDigits.clear();
  return true;
}

Fixed ToFixed(double a, int decimals) {
  if (Fixed f; WholeUnitsToFixed(a, decimals, f)) return f;
  std::string digits;
  int pointPos = 0;
  SignificantDigits(a, digits, pointPos);
  RoundDigits(digits, pointPos, pointPos + decimals);
  Fixed f;
  const int size = static_cast<int>(digits.size());
  // Integer part: the digits before the point, zeros for the places beyond them.
  if (pointPos > 0) {
    const int held = std::min(pointPos, size);
    f.intDigits.append(digits, 0, static_cast<std::size_t>(held));
    f.intDigits.append(static_cast<std::size_t>(pointPos - held), '0');
  }
  // Fraction part.
  f.fracDigits.assign(static_cast<std::size_t>(std::max(decimals, 0)), '0');
  for (int i = 0; i < decimals; ++i) {
    const int idx = pointPos + i;
    if (idx >= 0 && idx < size)
      f.fracDigits[static_cast<std::size_t>(i)] = digits[static_cast<std::size_t>(idx)];
  }
  f.intDigits.erase(0, std::min(f.intDigits.find_first_not_of('0'), f.intDigits.size()));
  return f;
}

// Mantissa digits (first digit before the point) and decimal exponent, rounded to `significant`.
void Scientific(double a, int significant, std::string& digits, int& exponent) {
  int pointPos = 0;
  SignificantDigits(a, digits, pointPos);
  RoundDigits(digits, pointPos, significant);
  while (static_cast<int>(digits.size()) < significant) digits.push_back('0');
  exponent = a == 0.0 ? 0 : pointPos - 1;
}

std::string ExponentText(int exponent, bool alwaysSign, std::size_t minDigits) {
  std::string d = std::to_string(std::abs(exponent));
  while (d.size() < minDigits) d.insert(d.begin(), '0');
  if (exponent < 0) return "-" + d;
  return (alwaysSign ? "+" : "") + d;
}

void TrimTrailingZeros(std::string& s) {
  while (!s.empty() && s.back() == '0') s.pop_back();
}

// General in a standard-width column: at most 11 characters, the exponent form when the plain one
// does not fit or the number is below 0.0001.
std::string GeneralNumber(double x) {
  if (!std::isfinite(x)) return "#NUM!";
  if (x == 0.0) return "0";
  const bool negative = x < 0;
  const double a = std::fabs(x);
  const int width = 11 - (negative ? 1 : 0);
  const std::string sign = negative ? "-" : "";
  if (a >= 1e-4) {
    const int intLen = std::max<int>(1, static_cast<int>(ToFixed(a, 0).intDigits.size()));
    if (intLen <= width) {
      const int decimals = std::max(0, width - intLen - 1);
      Fixed f = ToFixed(a, decimals);
      if (static_cast<int>(std::max<std::size_t>(1, f.intDigits.size())) <= width) {
        TrimTrailingZeros(f.fracDigits);
        std::string out = sign + (f.intDigits.empty() ? "0" : f.intDigits);
        if (!f.fracDigits.empty()) out += "." + f.fracDigits;
        return out;
      }
    }
  }
  // Exponent form: d.dddddE+xx in the width.
  std::string digits;
  int exponent = 0;
  Scientific(a, 15, digits, exponent);
  const int expDigits = std::max<int>(2, static_cast<int>(std::to_string(std::abs(exponent)).size()));
  const int fracDigits = std::max(0, width - 4 - expDigits);
  Scientific(a, 1 + fracDigits, digits, exponent);
  std::string frac = digits.substr(1);
  TrimTrailingZeros(frac);
  std::string out = sign + digits.substr(0, 1);
  if (!frac.empty()) out += "." + frac;
  return out + "E" + ExponentText(exponent, true, 2);
}

// ---------------------------------------------------------------------------------------------
// Format codes.

enum class Tok { Literal, Digit, Point, Comma, Percent, Exponent, General, At, Date, Elapsed, AmPm };

struct Token {
  explicit Token(Tok k, std::string t = {}, char c = 0, int n = 0)
      : kind(k), text(std::move(t)), ch(c), count(n) {}
  Tok kind;
  std::string text;  // Literal: the text; AmPm: "AM/PM", "am/pm", "A/P"...
  char ch = 0;       // Digit: '0' '#' '?'; Exponent: '+' '-'; Date/Elapsed: 'y' 'm' 'd' 'h' 's'
  int count = 0;     // Date/Elapsed: letters in the run
};

using Section = std::vector<Token>;

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the UTF-8 character starting at i.
std::size_t CharLen(std::string_view s, std::size_t i) {
  std::size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

bool StartsWithIgnoreCase(std::string_view s, std::size_t i, std::string_view word) {
  return s.size() - i >= word.size() && EqualsIgnoreCaseAscii(s.substr(i, word.size()), word);
}

void AddLiteral(Section& sec, std::string_view text) {
  if (!sec.empty() && sec.back().kind == Tok::Literal) {
    sec.back().text += text;
  } else {
    sec.push_back(Token{Tok::Literal, std::string(text)});
  }
}

std::vector<std::string_view> SplitSections(std::string_view code) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  bool quoted = false;
  bool bracket = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      if (c == '"') quoted = false;
    } else if (bracket) {
      if (c == ']') bracket = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is taken as it stands
    } else if (c == ';') {
      out.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(code.substr(std::min(start, code.size())));
  return out;
}

void TokenizeBracket(Section& sec, std::string_view inner) {
  if (!inner.empty()) {
    const char l = Lower(inner[0]);
    if (l == 'h' || l == 'm' || l == 's') {
      bool same = true;
      for (const char c : inner) same = same && Lower(c) == l;
      if (same) {
        sec.push_back(Token{Tok::Elapsed, {}, l, static_cast<int>(inner.size())});
        return;
      }
    }
    if (inner[0] == '$') {
      // Currency and locale tag: "[$€-407]" shows "€".
      const auto dash = inner.find('-');
      AddLiteral(sec, inner.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1));
      return;
    }
  }
  // Colours, conditions and other tags show nothing.
}

Section Tokenize(std::string_view s) {
  Section sec;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const char l = Lower(c);
    if (c == '"') {
      const auto end = s.find('"', i + 1);
      const auto stop = end == std::string_view::npos ? s.size() : end;
      AddLiteral(sec, s.substr(i + 1, stop - i - 1));
      i = stop + 1;
    } else if (c == '\\') {
      if (i + 1 < s.size()) AddLiteral(sec, s.substr(i + 1, CharLen(s, i + 1)));
      i += 1 + (i + 1 < s.size() ? CharLen(s, i + 1) : 0);
    } else if (c == '_') {
      AddLiteral(sec, " ");
      i += 1 + (i + 1 < s.size() ? CharLen(s, i + 1) : 0);
    } else if (c == '*') {
      i += 1 + (i + 1 < s.size() ? CharLen(s, i + 1) : 0);  // fills the column: nothing without a width
    } else if (c == '[') {
      const auto end = s.find(']', i + 1);
      const auto stop = end == std::string_view::npos ? s.size() : end;
      TokenizeBracket(sec, s.substr(i + 1, stop - i - 1));
      i = stop + 1;
    } else if (StartsWithIgnoreCase(s, i, "General")) {
      sec.push_back(Token{Tok::General});
      i += 7;
    } else if (StartsWithIgnoreCase(s, i, "AM/PM")) {
      sec.push_back(Token{Tok::AmPm, std::string(s.substr(i, 5))});
      i += 5;
    } else if (StartsWithIgnoreCase(s, i, "A/P")) {
      sec.push_back(Token{Tok::AmPm, std::string(s.substr(i, 3))});
      i += 3;
    } else if (c == '@') {
      sec.push_back(Token{Tok::At});
      ++i;
    } else if (c == '0' || c == '#' || c == '?') {
      sec.push_back(Token{Tok::Digit, {}, c});
      ++i;
    } else if (c == '.') {
      sec.push_back(Token{Tok::Point});
      ++i;
    } else if (c == ',') {
      sec.push_back(Token{Tok::Comma});
      ++i;
    } else if (c == '%') {
      sec.push_back(Token{Tok::Percent});
      ++i;
    } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
      sec.push_back(Token{Tok::Exponent, {}, s[i + 1]});
      i += 2;
    } else if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's') {
      std::size_t n = 1;
      while (i + n < s.size() && Lower(s[i + n]) == l) ++n;
      sec.push_back(Token{Tok::Date, {}, l, static_cast<int>(n)});
      i += n;
    } else {
      const auto n = CharLen(s, i);
      AddLiteral(sec, s.substr(i, n));
      i += n;
    }
  }
  return sec;
}

bool Has(const Section& sec, Tok kind) {
  for (const auto& t : sec) {
    if (t.kind == kind) return true;
  }
  return false;
}

bool IsDateSection(const Section& sec) {
  for (const auto& t : sec) {
    if (t.kind == Tok::Date || t.kind == Tok::Elapsed || t.kind == Tok::AmPm) return true;
  }
  return false;
}

bool IsTextOnlySection(const Section& sec) {
  if (!Has(sec, Tok::At)) return false;
  for (const auto& t : sec) {
    if (t.kind != Tok::At && t.kind != Tok::Literal) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Numbers under a digit section.

// Appends the digits with a "," before every group of three from the right.
void AppendGrouped(std::string& out, std::string_view digits) {
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
}

// What a placeholder shows where no digit is left: "0" a zero, "?" a space, "#" nothing.
void AppendMissingDigit(std::string& out, char placeholder) {
  if (placeholder == '0') out.push_back('0');
  if (placeholder == '?') out.push_back(' ');
}

// A fraction section ("# ?/?", "?/??"): the index of the "/" literal between digit placeholders.
std::optional<std::size_t> FractionSlash(const Section& sec) {
  for (std::size_t i = 1; i + 1 < sec.size(); ++i) {
    if (sec[i].kind == Tok::Literal && sec[i].text == "/" && sec[i - 1].kind == Tok::Digit &&
        sec[i + 1].kind == Tok::Digit) {
      return i;
    }
  }
  return std::nullopt;
}

// Digits under the placeholders [from, to) that the digits leave over: each '0' adds a zero in front
// and each '?' a space (in front of a numerator, behind a denominator); '#' adds nothing.
std::string PlaceholderDigits(const std::string& digits, const Section& sec, std::size_t from, std::size_t to,
                              bool numerator) {
  const std::size_t places = to - from;
  if (digits.size() >= places) return digits;
  std::size_t zeros = 0, spaces = 0;
  for (std::size_t j = from; j < from + places - digits.size(); ++j) {
    zeros += sec[j].ch == '0' ? 1 : 0;
    spaces += sec[j].ch == '?' ? 1 : 0;
  }
  const std::string padded = std::string(zeros, '0') + digits;
  return numerator ? std::string(spaces, ' ') + padded : padded + std::string(spaces, ' ');
}

std::string FormatFraction(double a, const Section& sec, std::size_t slash, bool showMinus) {
  std::size_t numStart = slash;
  while (numStart > 0 && sec[numStart - 1].kind == Tok::Digit) --numStart;
  std::size_t denEnd = slash + 1;
  while (denEnd < sec.size() && sec[denEnd].kind == Tok::Digit) ++denEnd;
  const auto denDigits = static_cast<int>(denEnd - slash - 1);
  // A mixed fraction ("# ?/?") has whole-number placeholders before the numerator's; what stands
  // between them (usually a space) is kept.
  std::size_t wholeEnd = 0;
  for (std::size_t j = 0; j < numStart; ++j) {
    if (sec[j].kind == Tok::Digit) wholeEnd = j + 1;
  }
  const bool mixed = wholeEnd > 0;
  const long long maxDen = denDigits >= 3 ? 999 : denDigits == 2 ? 99 : 9;
  double whole = mixed ? std::floor(a) : 0.0;
  const double f = a - whole;
  long long bestN = 0, bestD = 1;
  double bestErr = f;
  for (long long d = 1; d <= maxDen; ++d) {
    const long long n = std::llround(f * static_cast<double>(d));
    const double err = std::fabs(f - static_cast<double>(n) / static_cast<double>(d));
    if (err < bestErr - 1e-12) {
      bestErr = err;
      bestN = n;
      bestD = d;
    }
  }
  if (mixed && bestN == bestD) {
    whole += 1;
    bestN = 0;
  }
  std::string out;
  if (mixed) {
    if (whole >= 1 || bestN == 0) out = whole >= 1 ? ToFixed(whole, 0).intDigits : "0";
    for (std::size_t j = wholeEnd; j < numStart; ++j) {
      if (sec[j].kind == Tok::Literal) out += sec[j].text;
    }
  }
  if (bestN != 0 || !mixed) {
    out += PlaceholderDigits(std::to_string(bestN), sec, numStart, slash, true) + "/" +
           PlaceholderDigits(std::to_string(bestD), sec, slash + 1, denEnd, false);
  } else {
    // A whole number keeps the fraction's width in spaces, so fractions line up in a column.
    out += std::string(denEnd - numStart, ' ');
  }
  const bool zero = whole < 1 && bestN == 0;
  return (showMinus && !zero ? "-" : "") + out;
}

// What the tokens of a digit section mean, worked out once per format rather than per cell.
struct DigitLayout {
  // Where each token stands: integer part, fraction part or exponent.
  enum class Part : std::uint8_t { Int, Frac, Exp };
  std::optional<std::size_t> fractionSlash;
  std::vector<Part> part;
  std::vector<std::size_t> ordinal;  // a digit token's place among its part's placeholders
  std::vector<std::size_t> intPh, fracPh, expPh;
  std::size_t intZeros = 0, intQuestions = 0;  // the integer part's "0" and "?" placeholders
  std::size_t expZeros = 0;
  int percents = 0;
  bool seenExp = false;
  char expSign = '+';
  bool thousands = false;
  int scaling = 0;
  std::vector<bool> commaShown;
};

DigitLayout LayOutDigits(const Section& sec) {
  using Part = DigitLayout::Part;
  DigitLayout lay;
  lay.fractionSlash = FractionSlash(sec);
  lay.part.assign(sec.size(), Part::Int);
  lay.ordinal.assign(sec.size(), 0);
  bool seenPoint = false;
  for (std::size_t i = 0; i < sec.size(); ++i) {
    const Token& t = sec[i];
    if (t.kind == Tok::Exponent && !lay.seenExp) {
      lay.seenExp = true;
      lay.expSign = t.ch;
    } else if (t.kind == Tok::Point && !seenPoint && !lay.seenExp) {
      seenPoint = true;
    }
    lay.part[i] = lay.seenExp ? Part::Exp : (seenPoint ? Part::Frac : Part::Int);
    if (t.kind == Tok::Percent) ++lay.percents;
    if (t.kind == Tok::Digit) {
      auto& placeholders = lay.part[i] == Part::Int    ? lay.intPh
                           : lay.part[i] == Part::Frac ? lay.fracPh
                                                       : lay.expPh;
      lay.ordinal[i] = placeholders.size();
      placeholders.push_back(i);
      if (lay.part[i] == Part::Int) {
        lay.intZeros += t.ch == '0' ? 1 : 0;
        lay.intQuestions += t.ch == '?' ? 1 : 0;
      }
      if (lay.part[i] == Part::Exp) lay.expZeros += t.ch == '0' ? 1 : 0;
    }
  }
  // Commas: between integer placeholders they group thousands; right after the last integer
  // placeholder each one divides by 1000.
  lay.commaShown.assign(sec.size(), false);
  for (std::size_t i = 0; i < sec.size(); ++i) {
    if (sec[i].kind != Tok::Comma) continue;
    const bool afterDigit = !lay.intPh.empty() && lay.intPh.front() < i;
    const bool beforeDigit = !lay.intPh.empty() && lay.intPh.back() > i;
    if (lay.part[i] == Part::Int && afterDigit && beforeDigit) {
      lay.thousands = true;
    } else if (lay.part[i] == Part::Int && afterDigit && !beforeDigit) {
      ++lay.scaling;
    } else {
      lay.commaShown[i] = true;  // shown as it stands
    }
  }
  return lay;
}

// The integer digits under integer placeholder `p` of `n`: right-aligned, the first placeholder takes
// any extra leading digits, a placeholder without a digit shows what it stands for when missing.
void AppendIntegerPlace(std::string& out, const std::string& digits, std::size_t p, std::size_t n,
                        char placeholder) {
  const std::size_t size = digits.size();
  if (p == 0) {
    const std::size_t lead = size > n - 1 ? size - (n - 1) : 0;
    if (lead > 0) {
      out.append(digits, 0, lead);
    } else {
      AppendMissingDigit(out, placeholder);
    }
  } else if (size + p >= n) {
    out.push_back(digits[size + p - n]);
  } else {
    AppendMissingDigit(out, placeholder);
  }
}

// The integer part under grouping: padded with zeros to the "0" placeholders, then grouped, then
// spaces in front for the "?" ones.
void AppendGroupedInteger(std::string& out, const std::string& digits, const DigitLayout& lay) {
  const std::size_t width = std::max(digits.size(), lay.intZeros);
  if (width < lay.intZeros + lay.intQuestions) out.append(lay.intZeros + lay.intQuestions - width, ' ');
  if (digits.size() >= lay.intZeros) {
    AppendGrouped(out, digits);
    return;
  }
  std::string padded(lay.intZeros - digits.size(), '0');
  padded += digits;
  AppendGrouped(out, padded);
}

std::string FormatDigits(double a, const Section& sec, const DigitLayout& lay, bool showMinus) {
  if (lay.fractionSlash) return FormatFraction(a, sec, *lay.fractionSlash, showMinus);
  using Part = DigitLayout::Part;
  const auto& intPh = lay.intPh;
  const auto& fracPh = lay.fracPh;
  for (int i = 0; i < lay.percents; ++i) a *= 100.0;
  for (int i = 0; i < lay.scaling; ++i) a /= 1000.0;

  const int decimals = static_cast<int>(fracPh.size());
  Fixed f;
  std::string expText;
  if (lay.seenExp) {
    const int k = std::max<int>(1, static_cast<int>(intPh.size()));
    int e = 0;
    if (a != 0.0) {
      std::string d;
      Scientific(a, 15, d, e);
      if (k > 1) e -= ((e % k) + k) % k;  // engineering steps of k digits
    }
    // Mantissa with k integer places at most.
    f = ToFixed(a / std::pow(10.0, e), decimals);
    if (static_cast<int>(f.intDigits.size()) > k) {
      e += k;
      f = ToFixed(a / std::pow(10.0, e), decimals);
    }
    expText = "E" + ExponentText(e, lay.expSign == '+', std::max<std::size_t>(lay.expZeros, 1));
  } else {
    f = ToFixed(a, decimals);
  }
  const std::string& intDigits = f.intDigits;
  const std::string& fracDigits = f.fracDigits;
  const bool isZero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;

  // Fraction part: trailing zeros vanish under "#" and become spaces under "?".
  std::size_t keep = fracDigits.size();
  while (keep > 0 && fracDigits[keep - 1] == '0' && sec[fracPh[keep - 1]].ch != '0') --keep;

  std::string out;
  out.reserve(intDigits.size() + intDigits.size() / 3 + sec.size() + 8);
  if (showMinus && !isZero) out.push_back('-');
  bool expDone = false;
  for (std::size_t i = 0; i < sec.size(); ++i) {
    const Token& t = sec[i];
    switch (t.kind) {
      case Tok::Literal:
        out += t.text;
        break;
      case Tok::Digit:
        if (lay.part[i] == Part::Int) {
          if (!lay.thousands) {
            AppendIntegerPlace(out, intDigits, lay.ordinal[i], intPh.size(), t.ch);
          } else if (lay.ordinal[i] == 0) {
            AppendGroupedInteger(out, intDigits, lay);
          }
        } else if (lay.part[i] == Part::Frac) {
          const std::size_t p = lay.ordinal[i];
          if (p < keep) {
            out.push_back(fracDigits[p]);
          } else if (t.ch == '?') {
            out.push_back(' ');
          }
        }
        break;
      case Tok::Point:
        out += ".";
        break;
      case Tok::Comma:
        if (lay.commaShown[i]) out += ",";
        break;
      case Tok::Percent:
        out += "%";
        break;
      case Tok::Exponent:
        if (!expDone) out += expText;
        expDone = true;
        break;
      case Tok::General:
        out += GeneralNumber(a);
        break;
      case Tok::At:
        out += GeneralNumber(a);
        break;
      case Tok::Date:
      case Tok::Elapsed:
      case Tok::AmPm:
        break;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Dates and times: the number is a day serial.

std::string Pad(long long v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

// The date/time token kind before or after index i, skipping literals and the like.
const Token* NeighbourTimeToken(const Section& sec, std::size_t i, int step) {
  for (long long j = static_cast<long long>(i) + step; j >= 0 && j < static_cast<long long>(sec.size());
       j += step) {
    const Token& t = sec[static_cast<std::size_t>(j)];
    if (t.kind == Tok::Date || t.kind == Tok::Elapsed) return &t;
  }
  return nullptr;
}

std::string FormatDate(double serial, const Section& sec, bool showMinus) {
  // Beyond the calendar the host fills the cell with "#".
  if (serial < 0 || serial >= 2958466.0 || !std::isfinite(serial)) return "########";
  // Fractional seconds: "ss.00" after a seconds token.
  int secDecimals = 0;
  for (std::size_t i = 0; i + 1 < sec.size(); ++i) {
    if (sec[i].kind == Tok::Point && i > 0 &&
        (sec[i - 1].kind == Tok::Date || sec[i - 1].kind == Tok::Elapsed) && sec[i - 1].ch == 's') {
      for (std::size_t j = i + 1; j < sec.size() && sec[j].kind == Tok::Digit && sec[j].ch == '0'; ++j) {
        ++secDecimals;
      }
      break;
    }
  }
  secDecimals = std::min(secDecimals, 3);
  long long scale = 1;
  for (int i = 0; i < secDecimals; ++i) scale *= 10;
  const long long ticks = std::llround(serial * 86400.0 * static_cast<double>(scale));
  const long long totalSeconds = ticks / scale;
  const long long fraction = ticks % scale;
  // The spreadsheet counts 29 February 1900, which never was: days 1 to 59 are one day later in the
  // calendar, and day 60 shows as that 29 February.
  const long long day = totalSeconds / 86400;
  const double calendar = static_cast<double>(totalSeconds) / 86400.0 + (day >= 1 && day < 60 ? 1 : 0);
  LocalDateTime t = FromSerial(calendar);
  if (day == 60) {
    t.month = 2;
    t.day = 29;
  }
  const bool twelveHour = Has(sec, Tok::AmPm);

  std::string out = showMinus ? "-" : "";
  for (std::size_t i = 0; i < sec.size(); ++i) {
    const Token& tk = sec[i];
    switch (tk.kind) {
      case Tok::Literal:
        out += tk.text;
        break;
      case Tok::Date: {
        switch (tk.ch) {
          case 'y':
            out += tk.count <= 2 ? Pad(t.year % 100, 2) : Pad(t.year, 4);
            break;
          case 'd':
            if (tk.count == 1) out += std::to_string(t.day);
            if (tk.count == 2) out += Pad(t.day, 2);
            if (tk.count == 3) out += DayName(t).substr(0, 3);
            if (tk.count >= 4) out += DayName(t);
            break;
          case 'h': {
            int h = t.hour;
            if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
            out += tk.count == 1 ? std::to_string(h) : Pad(h, 2);
            break;
          }
          case 's':
            out += tk.count == 1 ? std::to_string(t.second) : Pad(t.second, 2);
            break;
          case 'm': {
            const Token* before = NeighbourTimeToken(sec, i, -1);
            const Token* after = NeighbourTimeToken(sec, i, +1);
            const bool minutes =
                (before != nullptr && before->ch == 'h') || (after != nullptr && after->ch == 's');
            if (minutes && tk.count <= 2) {
              out += tk.count == 1 ? std::to_string(t.minute) : Pad(t.minute, 2);
            } else if (tk.count == 1) {
              out += std::to_string(t.month);
            } else if (tk.count == 2) {
              out += Pad(t.month, 2);
            } else if (tk.count == 3) {
              out += MonthAbbrev(t.month);
            } else if (tk.count == 4) {
              out += MonthName(t.month);
            } else {
              out += MonthName(t.month).substr(0, 1);
            }
            break;
          }
          default:
            break;
        }
        break;
      }
      case Tok::Elapsed: {
        long long v = totalSeconds;
        if (tk.ch == 'h') v = totalSeconds / 3600;
        if (tk.ch == 'm') v = totalSeconds / 60;
        out += Pad(v, tk.count);
        break;
      }
      case Tok::AmPm: {
        const bool pm = t.hour >= 12;
        const std::string_view f = tk.text;
        if (f.size() == 5) {  // AM/PM in the letter case of the code
          out += pm ? std::string(f.substr(3, 2)) : std::string(f.substr(0, 2));
        } else {  // A/P
          out += pm ? std::string(f.substr(2, 1)) : std::string(f.substr(0, 1));
        }
        break;
      }
      case Tok::Point: {
        if (secDecimals > 0 && i > 0 && (sec[i - 1].kind == Tok::Date || sec[i - 1].kind == Tok::Elapsed) &&
            sec[i - 1].ch == 's') {
          out += "." + Pad(fraction, secDecimals);
          std::size_t j = i + 1;
          while (j < sec.size() && sec[j].kind == Tok::Digit && sec[j].ch == '0') ++j;
          i = j - 1;
        } else {
          out += ".";
        }
        break;
      }
      case Tok::Digit:
        out += std::string(1, tk.ch);
        break;
      case Tok::Comma:
        out += ",";
        break;
      case Tok::Percent:
        out += "%";
        break;
      case Tok::Exponent:
        out += std::string("E") + tk.ch;
        break;
      case Tok::General:
      case Tok::At:
        out += GeneralNumber(serial);
        break;
    }
  }
  return out;
}

// A moment as the spreadsheet counts days (see FormatDate): before 1 March 1900 one day less.
double SpreadsheetSerial(const LocalDateTime& t) {
  const double plain = ToSerial(t);
  return plain >= 1 && plain < 61 ? plain - 1 : plain;
}

bool IsGeneral(std::string_view code) {
  return code.empty() || EqualsIgnoreCaseAscii(code, "General");
}

}  // namespace

struct NumberFormat::Impl {
  std::string code;
  bool general = true;
  std::vector<Section> sections;     // all of them, the text section included
  std::vector<DigitLayout> layouts;  // one a section
};

NumberFormat::NumberFormat(std::string_view code) : impl_(std::make_unique<Impl>()) {
  impl_->code = std::string(code);
  impl_->general = IsGeneral(code);
  if (!impl_->general) {
    for (const auto part : SplitSections(code)) impl_->sections.push_back(Tokenize(part));
    for (const Section& sec : impl_->sections) impl_->layouts.push_back(LayOutDigits(sec));
  }
}

NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

const std::string& NumberFormat::code() const {
  return impl_->code;
}

bool NumberFormat::isDateTime() const {
  return !impl_->general && IsDateSection(impl_->sections.front());
}

std::string NumberFormat::formatNumber(double x) const {
  if (impl_->general) return GeneralNumber(x);
  if (!std::isfinite(x)) return "#NUM!";
  const auto& secs = impl_->sections;
  // A text section (4th, or a lone "@" format) does not apply to numbers.
  const std::size_t numberSections = std::min<std::size_t>(secs.size(), 3);
  if (numberSections == 1 && IsTextOnlySection(secs[0])) return GeneralNumber(x);

  std::size_t chosen = 0;
  bool showMinus = false;
  double a = x;
  if (x < 0) {
    a = -x;
    if (numberSections >= 2) {
      chosen = 1;
    } else {
      showMinus = true;
    }
  } else if (x == 0 && numberSections >= 3) {
    chosen = 2;
  }
  const Section& sec = secs[chosen];
  // A negative date under a one-section format cannot be shown.
  if (IsDateSection(sec)) return showMinus ? "########" : FormatDate(a, sec, false);
  return FormatDigits(a, sec, impl_->layouts[chosen], showMinus);
}

std::string NumberFormat::formatText(const std::string& text) const {
  if (impl_->general) return text;
  const auto& secs = impl_->sections;
  const Section& sec = secs.size() >= 4 ? secs[3] : secs[0];
  if (secs.size() < 4 && !Has(sec, Tok::At)) return text;
  std::string out;
  for (const auto& t : sec) {
    if (t.kind == Tok::Literal) out += t.text;
    if (t.kind == Tok::At) out += text;
  }
  return out;
}

std::string NumberFormat::format(const CellValue& value) const {
  switch (value.kind()) {
    case CellValue::Kind::Empty:
      return "";
    case CellValue::Kind::Text:
      return formatText(value.text());
    case CellValue::Kind::Boolean:
      return value.boolean() ? "TRUE" : "FALSE";
    case CellValue::Kind::Error:
      return value.error().text;
    case CellValue::Kind::Number:
      return formatNumber(value.number());
    case CellValue::Kind::DateTime:
      if (impl_->general) return SystemDateTimeText(value.date());
      return formatNumber(SpreadsheetSerial(value.date()));
  }
  return "";
}

std::string FormatCellText(const CellValue& value, std::string_view formatCode) {
  return NumberFormat(formatCode).format(value);
}

bool IsDateTimeFormat(std::string_view formatCode) {
  return NumberFormat(formatCode).isDateTime();
}

std::string BuiltinNumberFormat(int id) {
  static constexpr std::array<const char*, 50> kCodes = {
      "General",                       // 0
      "0",                             // 1
      "0.00",                          // 2
      "#,##0",                         // 3
      "#,##0.00",                      // 4
      "$#,##0_);($#,##0)",             // 5
      "$#,##0_);[Red]($#,##0)",        // 6
      "$#,##0.00_);($#,##0.00)",       // 7
      "$#,##0.00_);[Red]($#,##0.00)",  // 8
      "0%",                            // 9
      "0.00%",                         // 10
      "0.00E+00",                      // 11
      "# ?/?",                         // 12
      "# ?\?/?\?",                     // 13
      "m/d/yyyy",                      // 14
      "d-mmm-yy",                      // 15
      "d-mmm",                         // 16
      "mmm-yy",                        // 17
      "h:mm AM/PM",                    // 18
      "h:mm:ss AM/PM",                 // 19
      "h:mm",                          // 20
      "h:mm:ss",                       // 21
      "m/d/yyyy h:mm",                 // 22
      // 23-36: codes of other locales
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr,
      "#,##0 ;(#,##0)",                                                        // 37
      "#,##0 ;[Red](#,##0)",                                                   // 38
      "#,##0.00;(#,##0.00)",                                                   // 39
      "#,##0.00;[Red](#,##0.00)",                                              // 40
      "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",                         // 41
      "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",          // 42
      "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)",                 // 43
      "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)",  // 44
      "mm:ss",                                                                 // 45
      "[h]:mm:ss",                                                             // 46
      "mmss.0",                                                                // 47
      "##0.0E+0",                                                              // 48
      "@",                                                                     // 49
  };
  if (id < 0 || id >= static_cast<int>(kCodes.size()) || kCodes[static_cast<std::size_t>(id)] == nullptr) {
    return "General";
  }
  return kCodes[static_cast<std::size_t>(id)];
}

}  // namespace vlrs
