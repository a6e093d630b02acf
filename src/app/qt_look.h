#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>
#include <optional>

#include "ui/control.h"

namespace vlrs::qt {

// Twips to pixels (15 twips = 1 pixel), rounded to the nearest pixel.
inline int Px(int twips) {
  return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}
inline int Twips(int px) {
  return px * 15;
}

// The designer's fonts ("MS Sans Serif" 8.25) on this screen: the family where it exists, else the
// system's sans-serif face, at the same pixel height the designer's screen gave.
QFont ToQFont(const ui::Font& font, const QFont& base);

// `font` made smaller, down to three quarters of its size, until `text` fits in `roomPx`: for texts
// that the designer's geometry holds only just.
QFont FittingFont(const QFont& font, const QString& text, int roomPx);

// Makes the dialog faces known to the application (once; ToQFont does it on first use).
void AddDesignerFonts();

// Nothing for the toolkit's default colour; system colours come from the palette.
std::optional<QColor> ToQColor(ui::Color color, const QPalette& palette);

}  // namespace vlrs::qt
