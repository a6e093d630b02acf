#pragma once
#include <QString>
#include <string_view>

namespace vlrs::qt {

// The designer's filter ("Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*": pairs of a
// description and its patterns) as Qt's name filters ("Excel Files (*.xls *.xlsx);;All Files (*)").
// "*.*" means every file. A description without patterns, or an empty text, gives what there is.
QString ToQtFileFilter(std::string_view filter);

}  // namespace vlrs::qt
