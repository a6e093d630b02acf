/*
 * Turns a LocalDateTime into text by a pattern. FormatDateTime has Tokenize cut the pattern into
 * tokens, lets MarkMinutes turn month tokens into minutes where their neighbours call for it, and
 * then writes out one token after another. That order matters: the meaning of "m" and the choice
 * of the 12-hour clock can depend on tokens further along, so nothing is written until the whole
 * pattern has been read. SystemDateTimeText builds its time part on the same path. The fields of
 * the moment are taken as valid and are not checked here.
 */
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/text.h"

namespace vlrs {

namespace {

enum class TokenKind { Literal, Day, Month, Year, Hour, Minute, Second, AmPm };

// For the date and time letters the width picks the form, so on the 5th "d" gives 5 and "dd" gives
// 05; their text stays empty.
struct Token {
  TokenKind kind = TokenKind::Literal;
  int width = 0;     // letters in the token
  std::string text;  // literal text, or the AM/PM form as written
};

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The count starts at 1 for the letter at i itself, so i must lie inside the pattern. Letter case
// is ignored: "Dd" is a run of 2.
std::size_t RunLength(std::string_view p, std::size_t i) {
  std::size_t n = 1;
  while (i + n < p.size() && Lower(p[i + n]) == Lower(p[i])) ++n;
  return n;
}

// i must not lie past the end, or the unsigned difference would wrap round to a huge length and
// pass the size test.
bool StartsWithIgnoreCase(std::string_view p, std::size_t i, std::string_view what) {
  return p.size() - i >= what.size() && EqualsIgnoreCaseAscii(p.substr(i, what.size()), what);
}

// Extends the last token when it is literal too, so the blanks and letters of a longer text end up
// in one token.
void AddLiteral(std::vector<Token>& tokens, std::string_view text) {
  if (!tokens.empty() && tokens.back().kind == TokenKind::Literal) {
    tokens.back().text.append(text);
  } else {
    tokens.push_back({TokenKind::Literal, 0, std::string(text)});
  }
}

// The pattern letters are read in either case; "\x" and "..." copy text unchanged.
std::vector<Token> Tokenize(std::string_view p) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < p.size()) {
    const char c = Lower(p[i]);
    // A backslash at the very end has nothing to protect; it falls through to the default case
    // below and is copied itself.
    if (p[i] == '\\' && i + 1 < p.size()) {
      AddLiteral(tokens, p.substr(i + 1, 1));
      i += 2;
      continue;
    }
    if (p[i] == '"') {
      const auto close = p.find('"', i + 1);
      // Without a closing quote the rest of the pattern counts as quoted.
      const auto end = close == std::string_view::npos ? p.size() : close;
      AddLiteral(tokens, p.substr(i + 1, end - i - 1));
      i = close == std::string_view::npos ? p.size() : close + 1;
      continue;
    }
    if (c == 'a') {
      bool matched = false;
      for (const std::string_view form : {"am/pm", "a/p", "ampm"}) {
        if (StartsWithIgnoreCase(p, i, form)) {
          // The marker is kept as written because AmPmText takes the letter case of the output
          // from it.
          tokens.push_back(
              {TokenKind::AmPm, static_cast<int>(form.size()), std::string(p.substr(i, form.size()))});
          i += form.size();
          matched = true;
          break;
        }
      }
      // An "a" that begins no marker is ordinary text. Only this one letter is consumed, so the
      // letters after it are still read as tokens.
      if (!matched) {
        AddLiteral(tokens, p.substr(i, 1));
        ++i;
      }
      continue;
    }
    // Literal also serves as the sign that the switch found no pattern letter.
    TokenKind kind = TokenKind::Literal;
    std::size_t maxWidth = 1;
    switch (c) {
      case 'd':
        kind = TokenKind::Day;
        // Beyond the four documented widths, five letters give the short date and six the long
        // one.
        maxWidth = 6;
        break;
      case 'm':
        kind = TokenKind::Month;
        maxWidth = 4;
        break;
      case 'y':
        kind = TokenKind::Year;
        maxWidth = 4;
        break;
      case 'h':
        kind = TokenKind::Hour;
        maxWidth = 2;
        break;
      case 'n':
        kind = TokenKind::Minute;
        maxWidth = 2;
        break;
      case 's':
        kind = TokenKind::Second;
        maxWidth = 2;
        break;
      default:
        break;
    }
    if (kind == TokenKind::Literal) {
      AddLiteral(tokens, p.substr(i, 1));
      ++i;
      continue;
    }
    // A run longer than the widest form is split, not rejected: "hhh" becomes "hh" and then "h",
    // which at nine o'clock prints 099.
    const std::size_t width = std::min(RunLength(p, i), maxWidth);
    tokens.push_back({kind, static_cast<int>(width), {}});
    i += width;
  }
  return tokens;
}

// "m"/"mm" is a minute when the nearest date-time token before it is an hour, or the nearest one
// after it is a second ("hh:mm", "mm:ss").
void MarkMinutes(std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Three or four letters ask for a month name and can't mean minutes.
    if (tokens[i].kind != TokenKind::Month || tokens[i].width > 2) continue;
    bool afterHour = false;
    // The test comes before the decrement because j is unsigned; at i = 0 the body is never
    // entered.
    for (std::size_t j = i; j-- > 0;) {
      if (tokens[j].kind == TokenKind::Literal) continue;
      afterHour = tokens[j].kind == TokenKind::Hour;
      break;
    }
    bool beforeSecond = false;
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
      if (tokens[j].kind == TokenKind::Literal) continue;
      beforeSecond = tokens[j].kind == TokenKind::Second;
      break;
    }
    // The change is made in place and seen by later rounds. In "h:m:m" the first "m" becomes a
    // minute, so the second no longer has an hour as its nearest neighbour and stays a month.
    if (afterHour || beforeSecond) tokens[i].kind = TokenKind::Minute;
  }
}

std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// Adds the lengths of the months before to the day: 1 March 2026 gives 1 + 31 + 28 = 60.
int DayOfYear(const LocalDateTime& t) {
  int n = t.day;
  for (int m = 1; m < t.month; ++m) n += DaysInMonth(t.year, m);
  return n;
}

// The form's length tells the markers apart: 3 is "a/p", 5 is "am/pm" and 4 is "ampm", which gives
// capitals however it is written. For the other two the first letter decides the case.
std::string AmPmText(const std::string& form, bool pm) {
  const bool lower = form[0] == 'a';
  if (form.size() == 3) {  // "A/P"
    return lower ? (pm ? "p" : "a") : (pm ? "P" : "A");
  }
  if (form.size() == 5 && lower) return pm ? "pm" : "am";
  return pm ? "PM" : "AM";
}

std::string FourDigitYear(int year) {
  std::string s = std::to_string(year);
  while (s.size() < 4) s.insert(s.begin(), '0');
  return s;
}

// "m/d/yyyy": a year below 100 written with two digits would read back in the 1930..2029 window.
std::string ShortDate(const LocalDateTime& t) {
  return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + FourDigitYear(t.year);
}

}  // namespace

std::string FormatDateTime(const LocalDateTime& t, std::string_view pattern) {
  auto tokens = Tokenize(pattern);
  MarkMinutes(tokens);
  bool twelveHour = false;
  // The AM/PM marker mostly stands after the hour, so it has to be looked for before the first
  // token is written.
  for (const auto& token : tokens) twelveHour = twelveHour || token.kind == TokenKind::AmPm;

  std::string out;
  for (const auto& token : tokens) {
    switch (token.kind) {
      case TokenKind::Literal:
        out += token.text;
        break;
      case TokenKind::Day:
        switch (token.width) {
          case 1:
            out += std::to_string(t.day);
            break;
          case 2:
            out += TwoDigits(t.day);
            break;
          case 3:
            out += DayName(t).substr(0, 3);
            break;
          case 4:
            out += DayName(t);
            break;
          case 5:
            out += ShortDate(t);
            break;
          // Width 6, the long date: "Friday, December 18, 2026".
          default:
            out += DayName(t) + ", " + MonthName(t.month) + " " + TwoDigits(t.day) + ", " +
                   FourDigitYear(t.year);
        }
        break;
      case TokenKind::Month:
        switch (token.width) {
          case 1:
            out += std::to_string(t.month);
            break;
          case 2:
            out += TwoDigits(t.month);
            break;
          case 3:
            out += MonthAbbrev(t.month);
            break;
          default:
            out += MonthName(t.month);
        }
        break;
      case TokenKind::Year:
        if (token.width == 1) {
          out += std::to_string(DayOfYear(t));
        } else if (token.width == 2) {
          // The remainder takes the sign of the year in C++; adding 100 and reducing again keeps
          // the result in 0..99. 2026 gives 26.
          out += TwoDigits(((t.year % 100) + 100) % 100);
        } else {
          out += FourDigitYear(t.year);
        }
        break;
      case TokenKind::Hour: {
        int h = t.hour;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += token.width == 1 ? std::to_string(h) : TwoDigits(h);
        break;
      }
      case TokenKind::Minute:
        out += token.width == 1 ? std::to_string(t.minute) : TwoDigits(t.minute);
        break;
      case TokenKind::Second:
        out += token.width == 1 ? std::to_string(t.second) : TwoDigits(t.second);
        break;
      case TokenKind::AmPm:
        out += AmPmText(token.text, t.hour >= 12);
        break;
    }
  }
  return out;
}

std::string SystemDateTimeText(const LocalDateTime& t) {
  const bool dayZero = t.year == 1899 && t.month == 12 && t.day == 30;
  // "nn" means minutes whatever stands around it, so this pattern doesn't depend on MarkMinutes.
  const std::string time = FormatDateTime(t, "h:nn:ss AM/PM");
  // Day 0 has to be tested before midnight: midnight on day 0 gives "12:00:00 AM", not the date
  // 12/30/1899.
  if (dayZero) return time;
  if (!t.hasTime()) return ShortDate(t);
  return ShortDate(t) + " " + time;
}

}  // namespace vlrs
