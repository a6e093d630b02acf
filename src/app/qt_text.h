#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace vlrs::qt {

// Text is UTF-8 inside the core and UTF-16 inside Qt.
inline QString ToQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string ToStd(const QString& s) {
  return s.toStdString();
}

// The core counts characters (code points); Qt counts UTF-16 units. A surrogate pair is one character.
int CharIndexFromUtf16(const QString& text, int utf16Position);
int Utf16FromCharIndex(const QString& text, int charIndex);

// Line breaks: the core writes them as "\r\n" (as the designer's multi-line boxes do), Qt shows "\n".
QString ShownText(std::string_view modelText);
// What a multi-line box gives back: every line break as "\r\n".
std::string ModelTextFromShown(const QString& shown);
// Positions between the two: a model position (characters, "\r\n" two of them) in the shown text
// (UTF-16 units, one "\n"), and back.
int ShownPosition(std::string_view modelText, int charIndex);
int ModelPosition(const QString& shown, int utf16Position);

// A caption with the form designer's access-key marks removed ("&Cancel" -> "Cancel", "&&" -> "&"),
// for widgets that show text as it stands.
QString WithoutAccessKeys(const QString& caption);

}  // namespace vlrs::qt
