/*
 * Turns filter strings with "|" between their parts into Qt name filters, and sets up the dialog
 * that shows them. ToQtFileFilter() cleans each description with Label(), rewrites its patterns
 * with Patterns() and joins the entries. WithAllWorkbooksFirst() works on filters already in Qt's
 * form, one per list element.
 */
#include "app/qt_file_filter.h"

#include <QFileDialog>
#include <QStringList>

#include "app/qt_text.h"

namespace vlrs::qt {

namespace {

// "Excel Files (*.xls;*.xlsx)" -> "Excel Files": the patterns are written again from the pattern part.
QString Label(QString description) {
  description = description.trimmed();
  if (description.endsWith(QLatin1Char(')'))) {
    // The last "(" is used, so earlier brackets in the description survive. At position 0 the text
    // is kept whole, as cutting would leave an empty label.
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open > 0) description = description.left(open).trimmed();
  }
  return description;
}

// "*.xls; *.xlsx" becomes "*.xls *.xlsx"; empty pieces are dropped.
QString Patterns(const QString& patterns) {
  QStringList out;
  for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    p = p.trimmed();
    if (p.isEmpty()) continue;
    out << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
  }
  return out.join(QLatin1Char(' '));
}

}  // namespace

QString ToQtFileFilter(std::string_view filter) {
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList entries;
  // Steps over pairs: "Text|*.txt|All|*.*" gives "Text (*.txt);;All (*)". A last description
  // without a partner gets empty patterns and stands alone.
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString label = Label(parts.at(i));
    const QString patterns = i + 1 < parts.size() ? Patterns(parts.at(i + 1)) : QString();
    if (patterns.isEmpty()) {
      if (!label.isEmpty()) entries << label;
      continue;
    }
    entries << (label.isEmpty() ? patterns : label + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return entries.join(QStringLiteral(";;"));
}

void PrepareFileDialog(QFileDialog& dialog) {
  constexpr int kWidthPx = 760;
  constexpr int kHeightPx = 460;
  dialog.setViewMode(QFileDialog::Detail);
  dialog.resize(kWidthPx, kHeightPx);
}

QStringList WithAllWorkbooksFirst(const QStringList& filters) {
  static const QStringList kWorkbookPatterns = {QStringLiteral("*.xls"), QStringLiteral("*.xlsx"),
                                                QStringLiteral("*.xlsm"), QStringLiteral("*.csv")};
  if (filters.size() < 2) return filters;
  QStringList all;
  for (const QString& f : filters) {
    const qsizetype open = f.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !f.endsWith(QLatin1Char(')'))) return filters;
    for (const QString& p :
         f.mid(open + 1, f.size() - open - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      // One foreign pattern, such as "*", returns the whole list unchanged.
      if (!kWorkbookPatterns.contains(p, Qt::CaseInsensitive)) return filters;
      if (!all.contains(p, Qt::CaseInsensitive)) all << p;
    }
  }
  QStringList out{QStringLiteral("All Workbooks (") + all.join(QLatin1Char(' ')) + QLatin1Char(')')};
  out << filters;
  return out;
}

}  // namespace vlrs::qt
