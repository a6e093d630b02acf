#include "app/qt_look.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "app/qt_text.h"

namespace vlrs::qt {

namespace {

// The designer's screen: 96 pixels per inch.
constexpr double kDesignDpi = 96.0;
// A line of the designer's face at 8.25 points (11 pixels) is this wide; the layouts are made for it.
constexpr const char* kSample = "Mobile Numbers Column : ";
constexpr double kSampleWidthAt11Px = 120.0;

bool FamilyExists(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The designer's own face where it is installed, else the narrowest common sans-serif face here.
QString FamilyFor(const QString& wanted, const QFont& base) {
  if (!wanted.isEmpty() && FamilyExists(wanted)) return wanted;
  for (const char* f : {"DejaVu Sans Condensed", "Liberation Sans", "Arimo", "Arial"}) {
    if (FamilyExists(QLatin1String(f))) return QLatin1String(f);
  }
  return base.family();
}

}  // namespace

QFont ToQFont(const ui::Font& font, const QFont& base) {
  struct Key {
    std::string name;
    double size;
    bool bold;
    bool operator<(const Key& o) const {
      return std::tie(name, size, bold) < std::tie(o.name, o.size, o.bold);
    }
  };
  static std::map<Key, QFont> cache;
  const Key key{font.name, font.size, font.bold};
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  const QString wanted = ToQString(font.name);
  const QString family = FamilyFor(wanted, base);
  QFont out = base;
  out.setFamily(family);
  out.setStyleHint(QFont::SansSerif);
  out.setBold(font.bold);
  const double size = font.size > 0 ? font.size : 8.25;
  const int nominal = std::max(6, static_cast<int>(std::lround(size * kDesignDpi / 72.0)));
  int px = nominal;
  out.setPixelSize(px);
  if (family.compare(wanted, Qt::CaseInsensitive) != 0) {
    // Another face: as large as fits where the designer's text fitted.
    const double target = kSampleWidthAt11Px * nominal / 11.0;
    QFont probe = out;
    probe.setBold(false);
    while (px > 6) {
      probe.setPixelSize(px);
      if (QFontMetrics(probe).horizontalAdvance(QLatin1String(kSample)) <= target) break;
      --px;
    }
    out.setPixelSize(px);
  }
  cache.emplace(key, out);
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
