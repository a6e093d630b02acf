#include "app/qt_look.h"

#include <QFontDatabase>
#include <QFontInfo>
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
// Free faces with the metrics of the designer's dialog faces (Debian's fonts-wine); fontconfig does
// not index this folder, so the application adds them itself.
constexpr const char* kDialogFontDir = "/usr/share/wine/fonts";
constexpr const char* kDialogFontFiles[] = {"ms_sans_serif.ttf", "tahoma.ttf", "tahomabd.ttf"};
// The dialog face is a bitmap face in these point sizes only; other sizes take its outline sibling.
constexpr double kBitmapPointSizes[] = {8.0, 10.0, 12.0};

bool FamilyExists(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

void AddDialogFonts() {
  static const bool added = [] {
    for (const char* file : kDialogFontFiles) {
      QFontDatabase::addApplicationFont(QLatin1String(kDialogFontDir) + QLatin1Char('/') +
                                        QLatin1String(file));
    }
    return true;
  }();
  (void)added;
}

bool HasBitmapSize(double points) {
  for (double p : kBitmapPointSizes) {
    if (std::abs(points - p) < 0.5) return true;
  }
  return false;
}

bool IsDialogFace(const QString& name) {
  return name.isEmpty() || name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("Microsoft Sans Serif"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("MS Shell Dlg"), Qt::CaseInsensitive) == 0;
}

// The designer's own face where it is installed; the dialog faces by their metric twins; else the
// narrowest common sans-serif face here.
QString FamilyFor(const QString& wanted, double points, bool bold, const QFont& base) {
  if (IsDialogFace(wanted)) {
    // The bitmap face has a few sizes and no bold; its outline sibling has the rest.
    if (!bold && HasBitmapSize(points) && FamilyExists(QStringLiteral("MS Sans Serif")))
      return QStringLiteral("MS Sans Serif");
    if (FamilyExists(QStringLiteral("Tahoma"))) return QStringLiteral("Tahoma");
  }
  if (!wanted.isEmpty() && FamilyExists(wanted)) return wanted;
  for (const char* f : {"Tahoma", "DejaVu Sans Condensed", "Liberation Sans", "Arimo", "Arial"}) {
    if (FamilyExists(QLatin1String(f))) return QLatin1String(f);
  }
  return base.family();
}

bool MetricTwin(const QString& family, const QString& wanted) {
  if (family.compare(wanted, Qt::CaseInsensitive) == 0) return true;
  return IsDialogFace(wanted) &&
         (family == QLatin1String("MS Sans Serif") || family == QLatin1String("Tahoma"));
}

}  // namespace

void AddDesignerFonts() {
  AddDialogFonts();
}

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

  AddDialogFonts();
  const QString wanted = ToQString(font.name);
  const double size = font.size > 0 ? font.size : 8.25;
  const QString family = FamilyFor(wanted, size, font.bold, base);
  QFont out = base;
  out.setFamily(family);
  out.setStyleHint(QFont::SansSerif);
  out.setBold(font.bold);
  const int nominal = std::max(6, static_cast<int>(std::lround(size * kDesignDpi / 72.0)));
  int px = nominal;
  out.setPixelSize(px);
  if (!MetricTwin(family, wanted)) {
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

QFont FittingFont(const QFont& font, const QString& text, int roomPx) {
  if (QFontMetrics(font).horizontalAdvance(text) <= roomPx) return font;
  QFont out = font;
  // The bitmap face has few sizes: its outline sibling scales.
  if (out.family() == QLatin1String("MS Sans Serif") && FamilyExists(QStringLiteral("Tahoma"))) {
    out.setFamily(QStringLiteral("Tahoma"));
  }
  const int from = QFontInfo(font).pixelSize();
  for (int px = from; px >= std::max(6, from * 3 / 4); --px) {
    out.setPixelSize(px);
    if (QFontMetrics(out).horizontalAdvance(text) <= roomPx) return out;
  }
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
