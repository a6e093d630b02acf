#include "app/qt_look.h"

#include <QFontDatabase>
#include <cmath>

#include "app/qt_text.h"

namespace vlrs::qt {

namespace {

// The designer's screen: 96 pixels per inch.
constexpr double kDesignDpi = 96.0;

bool FamilyExists(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

}  // namespace

QFont ToQFont(const ui::Font& font, const QFont& base) {
  QFont out = base;
  const QString family = ToQString(font.name);
  if (!family.isEmpty() && FamilyExists(family)) {
    out.setFamily(family);
  } else {
    out.setStyleHint(QFont::SansSerif);
  }
  const double size = font.size > 0 ? font.size : 8.25;
  out.setPixelSize(std::max(6, static_cast<int>(std::lround(size * kDesignDpi / 72.0))));
  out.setBold(font.bold);
  return out;
}

std::optional<QColor> ToQColor(ui::Color color, const QPalette& palette) {
  if (color == ui::kDefaultColor) return std::nullopt;
  if ((color & ui::kSystemColor) != 0) {
    // The numbers of the system colour table.
    switch (color & 0xFFu) {
      case 2:
      case 13:
        return palette.color(QPalette::Highlight);
      case 5:
        return palette.color(QPalette::Base);
      case 7:
      case 8:
        return palette.color(QPalette::Text);
      case 9:
      case 14:
        return palette.color(QPalette::HighlightedText);
      case 16:
        return palette.color(QPalette::Dark);
      case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);
      case 18:
        return palette.color(QPalette::ButtonText);
      case 20:
      case 22:
        return palette.color(QPalette::Light);
      case 21:
        return palette.color(QPalette::Shadow);
      case 23:
        return palette.color(QPalette::ToolTipText);
      case 24:
        return palette.color(QPalette::ToolTipBase);
      default:
        return palette.color(QPalette::Window);
    }
  }
  return QColor(static_cast<int>((color >> 16) & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                static_cast<int>(color & 0xFFu));
}

}  // namespace vlrs::qt
