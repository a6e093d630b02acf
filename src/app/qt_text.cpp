/*
 * Converts text and caret positions between the model and Qt. The model counts whole characters
 * and breaks lines with CR LF; Qt counts UTF-16 units and the shown text has a single LF. A
 * position must be converted with the function that matches its text form.
 */
#include "app/qt_text.h"

namespace vlrs::qt {

int CharIndexFromUtf16(const QString& text, int utf16Position) {
  const int end = std::min(utf16Position, static_cast<int>(text.size()));
  int chars = 0;
  for (int i = 0; i < end; ++i) {
    // The low half of a pair does not start a character.
    if (!text.at(i).isLowSurrogate()) ++chars;
  }
  return chars;
}

// With "a", a surrogate pair and "b", index 2 gives 1 + 2 = 3. An index past the end gives the
// text's length.
int Utf16FromCharIndex(const QString& text, int charIndex) {
  int chars = 0;
  int i = 0;
  const int size = static_cast<int>(text.size());
  while (i < size && chars < charIndex) {
    i += (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    ++chars;
  }
  return i;
}

QString ShownText(std::string_view modelText) {
  QString s = ToQString(modelText);
  // Pairs go first; otherwise each CR LF would become two line breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

std::string ModelTextFromShown(const QString& shown) {
  QString s = shown;
  s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return ToStd(s);
}

// For "ab\r\ncd", index 5 gives 4: two letters, one break, one letter. Index 3 falls inside the
// break and gives 2, the place before it.
int ShownPosition(std::string_view modelText, int charIndex) {
  const QString s = ToQString(modelText);
  const int size = static_cast<int>(s.size());
  int chars = 0;
  int shown = 0;
  int i = 0;
  while (i < size && chars < charIndex) {
    if (s.at(i) == QLatin1Char('\r') && i + 1 < size && s.at(i + 1) == QLatin1Char('\n')) {
      if (chars + 2 > charIndex) break;  // between the two halves of a line break
      chars += 2;
      i += 2;
      shown += 1;
    } else if (s.at(i).isHighSurrogate() && i + 1 < size && s.at(i + 1).isLowSurrogate()) {
      chars += 1;
      i += 2;
      shown += 2;
    } else {
      chars += 1;
      i += 1;
      shown += 1;
    }
  }
  return shown;
}

int ModelPosition(const QString& shown, int utf16Position) {
  const int end = std::min(utf16Position, static_cast<int>(shown.size()));
  int chars = 0;
  for (int i = 0; i < end; ++i) {
    const QChar c = shown.at(i);
    if (c == QLatin1Char('\n')) {
      chars += 2;
    } else if (!c.isLowSurrogate()) {
      chars += 1;
    }
  }
  return chars;
}

// "Save && E&xit" becomes "Save & Exit"; a single "&" at the end is dropped.
QString WithoutAccessKeys(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption.at(i) == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += caption.at(i);
  }
  return out;
}

}  // namespace vlrs::qt
