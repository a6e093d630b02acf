/*
 * Presents Excel's object model as application, workbook and sheet objects, through calls made by
 * member name. ExcelApplication keeps one wrapper for each Excel object it has met, keyed by COM
 * identity, so asking twice for the same sheet gives the same address. Workbooks get their sheets
 * from that shared cache too. Properties and cells are read from Excel at each call, not stored
 * here.
 */
#include "excel/excel_application.h"

#include "base/runtime_error.h"
#include "excel/cell_variant.h"

namespace vlrs::excel {

namespace {

// The object's identity: its IUnknown, compared as a pointer.
IUnknown* IdentityOf(const Late& object) {
  // COM promises the same IUnknown pointer for an object every time, which it does not promise for
  // IDispatch; comparing IDispatch pointers could take one sheet for two.
  IUnknown* unknown = nullptr;
  if (FAILED(object.get()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))))
    return object.get();
  unknown->Release();  // the object itself keeps it alive as long as the Late does
  return unknown;
}

// An object property that may be Nothing.
std::optional<Late> MaybeObject(const Late& from, std::wstring_view member) {
  IDispatch* object = from.getValue(member).toDispatch();
  if (!object) return std::nullopt;
  // adopt takes the pointer over without adding a reference.
  return Late(ComPtr<IDispatch>::adopt(object));
}

// Finds or makes the wrapper for an object. On a hit the new Late is dropped and the first wrapper
// is used. A stored wrapper holds on to its object, so the key's address cannot be reused by
// another object meanwhile. Wrappers live on the heap, so references to them stay valid as the map
// grows.
template <class T>
T& Wrapper(std::map<IUnknown*, std::unique_ptr<T>>& cache, ExcelApplication& app, Late object) {
  IUnknown* key = IdentityOf(object);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, std::make_unique<T>(app, std::move(object))).first;
  return *it->second;
}

}  // namespace

ExcelApplication::ExcelApplication(Late application) : app_(std::move(application)) {}
ExcelApplication::~ExcelApplication() = default;

ExcelWorkbook& ExcelApplication::workbookOf(Late workbook) {
  return Wrapper(workbooks_, *this, std::move(workbook));
}
ExcelSheet& ExcelApplication::sheetOf(Late sheet) {
  return Wrapper(sheets_, *this, std::move(sheet));
}

Workbook* ExcelApplication::activeWorkbook() {
  auto book = MaybeObject(app_, L"ActiveWorkbook");
  return book ? &workbookOf(std::move(*book)) : nullptr;
}

Sheet* ExcelApplication::activeSheet() {
  auto sheet = MaybeObject(app_, L"ActiveSheet");
  return sheet ? &sheetOf(std::move(*sheet)) : nullptr;
}

int ExcelApplication::workbookCount() const {
  return static_cast<int>(app_.getObject(L"Workbooks").getValue(L"Count").toInt());
}

Workbook& ExcelApplication::workbook(int position) {
  // Excel's collections count from 1, and the position is passed on unchanged.
  return workbookOf(app_.getObject(L"Workbooks").getObject(L"Item", {Variant::Int(position)}));
}

void ExcelApplication::activateWorkbook(Workbook& w) {
  // The cast is unchecked: the workbook must be one of this application's own wrappers.
  static_cast<ExcelWorkbook&>(w).object().call(L"Activate");
}

// UpdateLinks 0 opens the file without updating its links to other workbooks. The result goes
// through the cache like any other workbook.
Workbook& ExcelApplication::open(std::string_view path, bool readOnly) {
  // Workbooks.Open(Filename, UpdateLinks, ReadOnly)
  return workbookOf(
      app_.getObject(L"Workbooks")
          .callObject(L"Open", {Variant::Text(path), Variant::Int(0), Variant::Bool(readOnly)}));
}

void ExcelApplication::closeAll() {
  app_.getObject(L"Workbooks").call(L"Close");
}

void ExcelApplication::quit() {
  app_.call(L"Quit");
  // Excel's process can stay alive while references to its objects are held, so the wrappers are
  // let go. Every Workbook or Sheet pointer handed out earlier is invalid from here on.
  sheets_.clear();
  workbooks_.clear();
}

// ---------------------------------------------------------------------------------------------

Late ExcelSheet::cell(const CellAddress& a) const {
  // Cells takes the row first: row 2, column 3 is C2.
  return sheet_.getObject(L"Cells", {Variant::Int(a.row), Variant::Int(a.column)});
}

std::string ExcelSheet::name() const {
  return sheet_.getValue(L"Name").toText();
}
void ExcelSheet::rename(std::string_view newName) {
  sheet_.put(L"Name", Variant::Text(newName));
}
std::int32_t ExcelSheet::rowCount() const {
  // This is the height of the whole grid, not of the used part: 1048576 in an .xlsx, 65536 in an
  // .xls.
  return static_cast<std::int32_t>(sheet_.getObject(L"Rows").getValue(L"Count").toInt());
}
CellValue ExcelSheet::value(const CellAddress& a) const {
  // Value, unlike Value2, gives date cells as VT_DATE, which CellValueOf needs to tell a date from
  // a number.
  return CellValueOf(cell(a).getValue(L"Value"));
}
std::string ExcelSheet::text(const CellAddress& a) const {
  // Text is what the cell shows, after its number format, and can be "####" when the column is too
  // narrow.
  return cell(a).getValue(L"Text").toText();
}
bool ExcelSheet::bold(const CellAddress& a) const {
  return cell(a).getObject(L"Font").getValue(L"Bold").toBool();
}
std::string ExcelSheet::numberFormat(const CellAddress& a) const {
  return cell(a).getValue(L"NumberFormat").toText();
}
void ExcelSheet::setValue(const CellAddress& a, CellValue v) {
  cell(a).put(L"Value", VariantOf(v));
}
// Excel reads a text put into Value as if it were typed.
void ExcelSheet::setValueAsTyped(const CellAddress& a, std::string_view text) {
  // In a cell with the General format "007" becomes the number 7.
  cell(a).put(L"Value", Variant::Text(text));
}
// A leading apostrophe keeps the text as it stands (and is not part of the value).
void ExcelSheet::setLiteralText(const CellAddress& a, std::string_view text) {
  std::string literal = "'";
  literal += text;
  // "007" is sent as "'007" and stays the text "007".
  cell(a).put(L"Value", Variant::Text(literal));
}
void ExcelSheet::setBold(const CellAddress& a, bool bold) {
  cell(a).getObject(L"Font").put(L"Bold", Variant::Bool(bold));
}
void ExcelSheet::setNumberFormat(const CellAddress& a, std::string_view format) {
  cell(a).put(L"NumberFormat", Variant::Text(format));
}
void ExcelSheet::selectColumn(int column) {
  // Excel can select only on the active sheet, so this sheet must be activated first.
  sheet_.getObject(L"Columns", {Variant::Int(column)}).call(L"Select");
}

// ---------------------------------------------------------------------------------------------

std::string ExcelWorkbook::name() const {
  return book_.getValue(L"Name").toText();
}
// A workbook never saved has no folder; then its FullName is only its name.
std::string ExcelWorkbook::path() const {
  if (book_.getValue(L"Path").toText().empty()) return {};
  return book_.getValue(L"FullName").toText();
}
bool ExcelWorkbook::readOnly() const {
  return book_.getValue(L"ReadOnly").toBool();
}
int ExcelWorkbook::sheetCount() const {
  return static_cast<int>(book_.getObject(L"Worksheets").getValue(L"Count").toInt());
}
Sheet& ExcelWorkbook::sheet(int position) {
  // Positions run from 1: with three worksheets, 0 and 4 both throw. Worksheets leaves chart
  // sheets out of the count and the numbering.
  if (position < 1 || position > sheetCount()) throw RuntimeError(kErrSubscript, "Subscript out of range");
  return app_.sheetOf(book_.getObject(L"Worksheets").getObject(L"Item", {Variant::Int(position)}));
}
Sheet* ExcelWorkbook::sheetByName(std::string_view name) {
  // Item by name fails for a missing sheet; the names are compared ignoring case by Excel itself.
  try {
    return &app_.sheetOf(book_.getObject(L"Worksheets").getObject(L"Item", {Variant::Text(name)}));
  } catch (const RuntimeError&) {
    // Any failure of the lookup ends here, so null means that no sheet could be had by that name,
    // whatever the cause.
    return nullptr;
  }
}
// Arguments go by position, so Before has to be filled with a Missing value to reach After.
Sheet& ExcelWorkbook::addSheetAfter(Sheet& after) {
  // Worksheets.Add(Before, After)
  return app_.sheetOf(
      book_.getObject(L"Worksheets")
          .callObject(L"Add", {Variant::Missing(),
                               Variant::Dispatch(static_cast<ExcelSheet&>(after).object().get())}));
}
Sheet* ExcelWorkbook::activeSheet() {
  auto sheet = MaybeObject(book_, L"ActiveSheet");
  return sheet ? &app_.sheetOf(std::move(*sheet)) : nullptr;
}
void ExcelWorkbook::activate(Sheet& s) {
  static_cast<ExcelSheet&>(s).object().call(L"Activate");
}
bool ExcelWorkbook::dirty() const {
  // Excel keeps the opposite flag: Saved is True when there are no unsaved changes.
  return !book_.getValue(L"Saved").toBool();
}
void ExcelWorkbook::setDirty(bool d) {
  // setDirty(false) sets Saved to True without writing the file, and Excel then closes the
  // workbook without asking to save it.
  book_.put(L"Saved", Variant::Bool(!d));
}

}  // namespace vlrs::excel
