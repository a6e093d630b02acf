#pragma once
#include <QString>
#include <QStringList>
#include <string_view>

class QFileDialog;

namespace vlrs::qt {

// The designer's filter ("Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*": pairs of a
// description and its patterns) as Qt's name filters ("Excel Files (*.xls *.xlsx);;All Files (*)").
// "*.*" means every file. A description without patterns, or an empty text, gives what there is.
QString ToQtFileFilter(std::string_view filter);

// Filters of several workbook types start on one entry that shows them all, so that no workbook is
// hidden when the dialog opens: "Excel 2003 (*.xls)", "Excel 2007 (*.xlsx)" ->
// "All Workbooks (*.xls *.xlsx)" first. Other filters stay as they are.
QStringList WithAllWorkbooksFirst(const QStringList& filters);

// A file dialog in its detail view, wide enough for the name, size, type and date columns in full.
void PrepareFileDialog(QFileDialog& dialog);

}  // namespace vlrs::qt
