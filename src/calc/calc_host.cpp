/*
 * Reads and drives Calc documents through UNO behind the program's own application, workbook and
 * sheet classes. CalcApplication finds or opens documents and wraps each in a CalcWorkbook, which
 * in turn wraps its sheets; both keep their wrappers, so asking again for the same document or
 * sheet gives the same object. Rows, columns and positions count from 1 on this side and from 0 in
 * Calc. In hidden mode the application works on the documents it opened itself and closes them at
 * the end; otherwise it works on those of the desktop.
 */
#include "calc/calc_host.h"

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <osl/file.hxx>

#include <algorithm>
#include <filesystem>

#include "base/runtime_error.h"
#include "base/text.h"
#include "calc/uno_text.h"
#include "host/memory_host.h"

namespace vlrs::calc {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// Given to a cell that receives a date while its format shows neither date nor time.
constexpr std::string_view kDateFormat = "M/D/YYYY";

[[noreturn]] void ThrowDisconnected() {
  throw RuntimeError(kErrDisconnected, std::string(kDisconnectedText));
}

// Runs a UNO call; a document or office that has gone away becomes the disconnected error, any other
// UNO failure an application error with its message.
template <typename F>
auto Call(F&& f) -> decltype(f()) {
  // DisposedException derives from Exception and so must be caught first. A RuntimeError thrown
  // inside passes through untouched, which lets these calls nest without changing an error twice.
  try {
    return f();
  } catch (const css::lang::DisposedException&) {
    ThrowDisconnected();
  } catch (const css::uno::Exception& e) {
    throw RuntimeError(kErrApplication, Utf8(e.Message));
  }
}

// Calc takes the column first and counts from 0: row 3, column 2 becomes getCellByPosition(1, 2).
// Only the lower bounds are checked here; a cell beyond the far edge makes Calc throw, and the
// surrounding Call turns that into an application error.
Reference<css::table::XCell> CellAt(const Reference<sheet::XSpreadsheet>& s, const CellAddress& a) {
  if (a.row < 1 || a.column < 1) {
    throw RuntimeError(kErrApplication, "The cell at row " + std::to_string(a.row) + ", column " +
                                            std::to_string(a.column) + " is not on the sheet.");
  }
  return s->getCellByPosition(a.column - 1, a.row - 1);
}

Reference<css::util::XNumberFormats> Formats(const Reference<sheet::XSpreadsheetDocument>& doc) {
  Reference<css::util::XNumberFormatsSupplier> supplier(doc, UNO_QUERY_THROW);
  return supplier->getNumberFormats();
}

// A cell stores only a key into the document's table of formats. The type found there is a set of
// bits, to be tested with '&' and not '=='; it is 0 when the key leads to no format.
sal_Int16 FormatType(const Reference<sheet::XSpreadsheetDocument>& doc,
                     const Reference<css::table::XCell>& cell) {
  Reference<css::beans::XPropertySet> props(cell, UNO_QUERY_THROW);
  const sal_Int32 key = props->getPropertyValue("NumberFormat").get<sal_Int32>();
  Reference<css::beans::XPropertySet> format = Formats(doc)->getByKey(key);
  return format.is() ? format->getPropertyValue("Type").get<sal_Int16>() : 0;
}

CellValue NumberValue(double v, sal_Int16 type) {
  namespace NF = css::util::NumberFormat;
  // Calc keeps truth values and dates as plain numbers, and only the format tells them apart: 1 is
  // True in a logical format, a date in a date format and the number 1 in any other.
  if (type & NF::LOGICAL) return CellValue::Boolean(v != 0);
  if (type & (NF::DATE | NF::TIME)) return CellValue::Date(FromSerial(v));
  return CellValue::Number(v);
}

std::string CellString(const Reference<css::table::XCell>& cell) {
  Reference<css::text::XText> text(cell, UNO_QUERY_THROW);
  return Utf8(text->getString());
}

// The document's table is searched first, so a code is added only once. The fixed English locale
// keeps codes such as "M/D/YYYY" independent of the office's language. A malformed code makes
// addNew throw.
sal_Int32 FormatKey(const Reference<sheet::XSpreadsheetDocument>& doc, std::string_view code) {
  auto formats = Formats(doc);
  const css::lang::Locale english("en", "US", "");
  sal_Int32 key = formats->queryKey(Uno(code), english, false);
  if (key < 0) key = formats->addNew(Uno(code), english);
  return key;
}

// May be empty, as a document need not have a view; callers have to test what they query from it.
Reference<css::frame::XController> Controller(const Reference<sheet::XSpreadsheetDocument>& doc) {
  Reference<css::frame::XModel> model(doc, UNO_QUERY_THROW);
  return model->getCurrentController();
}

std::string SystemPath(const rtl::OUString& url) {
  rtl::OUString path;
  // A document that is not on a local file system has no system path, and its URL is returned
  // instead.
  if (osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None) return Utf8(url);
  return Utf8(path);
}

// Looks at the arguments the document was loaded with. open() passes the same "Hidden" argument,
// and documents() leaves out what was loaded that way.
bool OpenedHidden(const Reference<sheet::XSpreadsheetDocument>& doc) {
  Reference<css::frame::XModel> model(doc, UNO_QUERY);
  if (!model.is()) return false;
  for (const css::beans::PropertyValue& arg : model->getArgs()) {
    if (arg.Name == "Hidden") return arg.Value.get<bool>();
  }
  return false;
}

// A closed document answers no question, not even whether it is this one.
bool SameDocument(const Reference<sheet::XSpreadsheetDocument>& a,
                  const Reference<sheet::XSpreadsheetDocument>& b) {
  try {
    return a.is() && a == b;
  } catch (const css::uno::RuntimeException&) {
    return false;
  }
}

// Position of the sheet from 0, asked from Calc each time, so it follows sheets that are moved,
// inserted or deleted. -1 means that the sheet has no place in a document any more.
sal_Int16 SheetIndex(const Reference<sheet::XSpreadsheet>& s) {
  Reference<css::sheet::XCellRangeAddressable> range(s, UNO_QUERY);
  if (!range.is()) return -1;
  try {
    return range->getRangeAddress().Sheet;
  } catch (const css::uno::RuntimeException&) {
    return -1;  // a sheet that was deleted
  }
}

}  // namespace

// --- sheet -----------------------------------------------------------------------------------------

std::string CalcSheet::name() const {
  return Call([&] { return Utf8(Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->getName()); });
}

void CalcSheet::rename(std::string_view newName) {
  Call([&] {
    for (int i = 1; i <= book_.sheetCount(); ++i) {
      Sheet& other = book_.sheet(i);
      // The sheet itself is left out of the comparison, so changing only the case, "data" to
      // "Data", is allowed. Comparing addresses works because the workbook returns one wrapper per
      // sheet.
      if (&other != this && EqualsIgnoreCaseAscii(other.name(), newName)) {
        throw RuntimeError(kErrApplication, "A sheet named \"" + std::string(newName) + "\" already exists.");
      }
    }
    try {
      // Calc rejects a bad name with a RuntimeException; it is caught here so that the message
      // names the sheet name, before Call would pass on Calc's own words.
      Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->setName(Uno(newName));
    } catch (const css::uno::RuntimeException&) {
      throw RuntimeError(kErrApplication, "\"" + std::string(newName) + "\" is not a valid sheet name.");
    }
  });
}

std::int32_t CalcSheet::rowCount() const {
  return Call([&] {
    // The sheet as a whole is the range, so this is the height of the grid and not the last used
    // row.
    Reference<css::table::XColumnRowRange> range(sheet_, UNO_QUERY_THROW);
    return static_cast<std::int32_t>(range->getRows()->getCount());
  });
}

CellValue CalcSheet::value(const CellAddress& a) const {
  return Call([&]() -> CellValue {
    auto cell = CellAt(sheet_, a);
    switch (cell->getType()) {
      case css::table::CellContentType_EMPTY:
        return {};
      case css::table::CellContentType_VALUE:
        // Dates and truth values arrive here as well, since Calc counts them as values; the cell's
        // format decides the kind.
        return NumberValue(cell->getValue(), FormatType(book_.uno(), cell));
      case css::table::CellContentType_TEXT:
        return CellValue::Text(CellString(cell));
      default:
        break;
    }
    // Only formula cells get this far. The error is tested before the result, because a failed
    // formula has no result to read; its text is what the cell shows, such as "#DIV/0!".
    if (cell->getError() != 0) return CellValue::Error(CellString(cell));
    Reference<css::beans::XPropertySet> props(cell, UNO_QUERY_THROW);
    // A formula's result is either a number, which goes through the format like a typed one, or is
    // handed on as text.
    const sal_Int32 result = props->getPropertyValue("FormulaResultType2").get<sal_Int32>();
    if (result == css::sheet::FormulaResult::VALUE)
      return NumberValue(cell->getValue(), FormatType(book_.uno(), cell));
    return CellValue::Text(CellString(cell));
  });
}

std::string CalcSheet::text(const CellAddress& a) const {
  return Call([&] { return CellString(CellAt(sheet_, a)); });
}

bool CalcSheet::bold(const CellAddress& a) const {
  return Call([&] {
    Reference<css::beans::XPropertySet> props(CellAt(sheet_, a), UNO_QUERY_THROW);
    // Weights are numbers on a scale: BOLD is 150, so heavier ones count as bold and SEMIBOLD at
    // 110 does not.
    return props->getPropertyValue("CharWeight").get<float>() >= css::awt::FontWeight::BOLD;
  });
}

std::string CalcSheet::numberFormat(const CellAddress& a) const {
  return Call([&] {
    Reference<css::beans::XPropertySet> props(CellAt(sheet_, a), UNO_QUERY_THROW);
    const sal_Int32 key = props->getPropertyValue("NumberFormat").get<sal_Int32>();
    Reference<css::beans::XPropertySet> format = Formats(book_.uno())->getByKey(key);
    return format.is() ? Utf8(format->getPropertyValue("FormatString").get<rtl::OUString>())
                       : std::string("General");
  });
}

void CalcSheet::setValue(const CellAddress& a, CellValue v) {
  // Empty, text and error values are written as literal text, so "=A1" or "1/2" stays as it is and
  // is not read as a formula or a date. An error is written as its text and reads back as text.
  switch (v.kind()) {
    case CellValue::Kind::Empty:
      return setLiteralText(a, "");
    case CellValue::Kind::Text:
      return setLiteralText(a, v.text());
    case CellValue::Kind::Error:
      return setLiteralText(a, v.error().text);
    default:
      break;
  }
  Call([&] {
    auto cell = CellAt(sheet_, a);
    if (v.kind() == CellValue::Kind::Number) {
      // The cell's format is left alone, so a number written into a cell with a date format comes
      // back from value() as a date.
      cell->setValue(v.number());
      return;
    }
    namespace NF = css::util::NumberFormat;
    const bool date = v.kind() == CellValue::Kind::DateTime;
    // A truth value is stored as 1 or 0. Without the format set below, value() would return it,
    // like a date, as a plain number.
    cell->setValue(date ? ToSerial(v.date()) : (v.boolean() ? 1.0 : 0.0));
    const sal_Int16 type = FormatType(book_.uno(), cell);
    // A format that already shows a date or a time is kept: a cell with "YYYY-MM-DD" does not
    // change to the default one.
    if (date && !(type & (NF::DATE | NF::TIME))) setNumberFormat(a, kDateFormat);
    if (!date && !(type & NF::LOGICAL)) setNumberFormat(a, "BOOLEAN");
  });
}

void CalcSheet::setValueAsTyped(const CellAddress& a, std::string_view text) {
  // Calc reads the text as input, with English function names: "=SUM(A1:A3)" becomes a formula and
  // "12" a number.
  Call([&] { CellAt(sheet_, a)->setFormula(Uno(text)); });
}

void CalcSheet::setLiteralText(const CellAddress& a, std::string_view text) {
  Call([&] {
    auto cell = CellAt(sheet_, a);
    // An empty formula takes the content out of the cell, so value() finds it empty and not
    // holding a text of length zero.
    if (text.empty()) {
      cell->setFormula(rtl::OUString());
      return;
    }
    Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(Uno(text));
  });
}

void CalcSheet::setBold(const CellAddress& a, bool b) {
  Call([&] {
    Reference<css::beans::XPropertySet> props(CellAt(sheet_, a), UNO_QUERY_THROW);
    props->setPropertyValue("CharWeight", Any(b ? css::awt::FontWeight::BOLD : css::awt::FontWeight::NORMAL));
  });
}

void CalcSheet::setNumberFormat(const CellAddress& a, std::string_view format) {
  Call([&] {
    Reference<css::beans::XPropertySet> props(CellAt(sheet_, a), UNO_QUERY_THROW);
    // The property takes a key and not a code, so setting a format may add an entry to the
    // document's table.
    props->setPropertyValue("NumberFormat", Any(FormatKey(book_.uno(), format)));
  });
}

void CalcSheet::selectColumn(int column) {
  Call([&] {
    Reference<css::table::XColumnRowRange> range(sheet_, UNO_QUERY_THROW);
    auto columns = range->getColumns();
    // Tested before the sheet is activated, so a wrong column leaves the active sheet as it was.
    if (column < 1 || column > columns->getCount()) {
      throw RuntimeError(kErrApplication, "There is no column " + std::to_string(column) + " to select.");
    }
    // The selection belongs to the view, which has to show this sheet before a column of it is
    // selected.
    book_.activate(*this);
    Reference<css::view::XSelectionSupplier> selection(Controller(book_.uno()), UNO_QUERY);
    if (selection.is()) selection->select(columns->getByIndex(column - 1));
  });
}

// --- workbook --------------------------------------------------------------------------------------

void CalcWorkbook::check() const {
  // The reference is empty after close(). A document closed by someone else leaves it set, so a
  // call is made just to see whether the document still answers; a disposed one becomes the
  // disconnected error.
  if (!doc_.is()) ThrowDisconnected();
  Call([&] { doc_->getSheets(); });
}

void CalcWorkbook::close() {
  Reference<css::util::XCloseable> closeable(doc_, UNO_QUERY);
  try {
    // Nothing is saved first. With true, whoever vetoes the closing becomes responsible for
    // closing the document later.
    if (closeable.is()) closeable->close(true);
  } catch (const css::uno::Exception&) {
    // Already gone, or the office vetoes: either way it is no longer ours.
  }
  // Cleared whatever happened above, so each later call that starts with check() reports the
  // workbook as disconnected.
  doc_.clear();
}

std::string CalcWorkbook::name() const {
  check();
  return Call([&] {
    Reference<css::frame::XModel> model(doc_, UNO_QUERY_THROW);
    const rtl::OUString url = model->getURL();
    // The file name with its extension, such as "a.ods" for "/tmp/a.ods". A document that was
    // never saved has no URL and answers with its window title.
    if (!url.isEmpty()) return std::filesystem::path(SystemPath(url)).filename().string();
    Reference<css::frame::XTitle> title(doc_, UNO_QUERY);
    return title.is() ? Utf8(title->getTitle()) : std::string();
  });
}

std::string CalcWorkbook::path() const {
  check();
  return Call([&] {
    const rtl::OUString url = Reference<css::frame::XModel>(doc_, UNO_QUERY_THROW)->getURL();
    return url.isEmpty() ? std::string() : SystemPath(url);
  });
}

bool CalcWorkbook::readOnly() const {
  check();
  return Call([&] { return bool(Reference<css::frame::XStorable>(doc_, UNO_QUERY_THROW)->isReadonly()); });
}

int CalcWorkbook::sheetCount() const {
  check();
  return Call([&] {
    return static_cast<int>(
        Reference<css::container::XIndexAccess>(doc_->getSheets(), UNO_QUERY_THROW)->getCount());
  });
}

CalcSheet& CalcWorkbook::wrap(const Reference<sheet::XSpreadsheet>& s) {
  // Calc hands out a new object on every access to a sheet: its position tells which it is.
  const sal_Int16 position = SheetIndex(s);
  // The positions of the known sheets are read anew each time, so a wrapper stays with its sheet
  // when the order changes. One whose sheet was deleted answers -1 and matches no position. The
  // wrappers are held by pointer, so references handed out earlier stay valid as the list grows.
  for (auto& known : sheets_) {
    if (SheetIndex(known->uno()) == position) return *known;
  }
  sheets_.push_back(std::make_unique<CalcSheet>(*this, s));
  return *sheets_.back();
}

Sheet& CalcWorkbook::sheet(int position) {
  check();
  return Call([&]() -> Sheet& {
    Reference<css::container::XIndexAccess> sheets(doc_->getSheets(), UNO_QUERY_THROW);
    // Checked here so that a wrong position gives the subscript error and not the application
    // error that Calc's own exception would become.
    if (position < 1 || position > sheets->getCount())
      throw RuntimeError(kErrSubscript, "Subscript out of range");
    return wrap(Reference<sheet::XSpreadsheet>(sheets->getByIndex(position - 1), UNO_QUERY_THROW));
  });
}

Sheet* CalcWorkbook::sheetByName(std::string_view name) {
  // Case is ignored for ASCII letters only. A name that is not found gives null, which
  // addSheetAfter uses to find a free one.
  const int count = sheetCount();
  for (int i = 1; i <= count; ++i) {
    Sheet& s = sheet(i);
    if (EqualsIgnoreCaseAscii(s.name(), name)) return &s;
  }
  return nullptr;
}

Sheet& CalcWorkbook::addSheetAfter(Sheet& after) {
  check();
  return Call([&]() -> Sheet& {
    const int count = sheetCount();
    // The index from 0, plus one, is where the new sheet goes: after the second of 3 sheets this
    // is 2, and the new sheet is then sheet(3). A deleted sheet gives -1 + 1 = 0 and is refused
    // below. The sheet passed in must be a CalcSheet, as the cast is not checked.
    const int position = SheetIndex(static_cast<CalcSheet&>(after).uno()) + 1;
    if (position < 1 || position > count) {
      throw RuntimeError(kErrApplication, "The sheet does not belong to the workbook.");
    }
    std::string name;
    // With 3 sheets the first try is "Sheet4", then "Sheet5" and so on. The loop ends because the
    // workbook has a finite number of names.
    for (int n = count + 1;; ++n) {
      name = "Sheet" + std::to_string(n);
      if (sheetByName(name) == nullptr) break;
    }
    doc_->getSheets()->insertNewByName(Uno(name), static_cast<sal_Int16>(position));
    Sheet& added = sheet(position + 1);
    activate(added);
    return added;
  });
}

Sheet* CalcWorkbook::activeSheet() {
  check();
  return Call([&]() -> Sheet* {
    Reference<sheet::XSpreadsheetView> view(Controller(doc_), UNO_QUERY);
    // Without a spreadsheet view there is no active sheet to ask for, and the first one stands in.
    if (!view.is()) return sheetCount() > 0 ? &sheet(1) : nullptr;
    return &wrap(view->getActiveSheet());
  });
}

void CalcWorkbook::activate(Sheet& s) {
  check();
  Call([&] {
    Reference<sheet::XSpreadsheetView> view(Controller(doc_), UNO_QUERY);
    // Without a view there is nothing to switch, and the call has no effect.
    if (view.is()) view->setActiveSheet(static_cast<CalcSheet&>(s).uno());
  });
}

bool CalcWorkbook::dirty() const {
  check();
  return Call([&] { return bool(Reference<css::util::XModifiable>(doc_, UNO_QUERY_THROW)->isModified()); });
}

void CalcWorkbook::setDirty(bool d) {
  check();
  Call([&] { Reference<css::util::XModifiable>(doc_, UNO_QUERY_THROW)->setModified(d); });
}

// --- application -----------------------------------------------------------------------------------

CalcApplication::CalcApplication(Reference<uno::XComponentContext> ctx, bool hidden)
    : ctx_(std::move(ctx)), hidden_(hidden) {}

CalcApplication::~CalcApplication() {
  // After quit() the documents are already closed, and closeAll would throw from checkRunning.
  if (hidden_ && !quit_) closeAll();
}

void CalcApplication::checkRunning() const {
  if (quit_) ThrowDisconnected();
}

std::vector<Reference<sheet::XSpreadsheetDocument>> CalcApplication::documents() const {
  std::vector<Reference<sheet::XSpreadsheetDocument>> docs;
  if (hidden_) {
    // Kept in the order of opening, so the last entry is the newest document; activeWorkbook
    // relies on this.
    for (const auto& doc : opened_) {
      if (doc.is()) docs.push_back(doc);
    }
    return docs;
  }
  return Call([&] {
    auto desktop = css::frame::Desktop::create(ctx_);
    auto all = desktop->getComponents()->createEnumeration();
    while (all->hasMoreElements()) {
      Reference<sheet::XSpreadsheetDocument> doc(all->nextElement(), UNO_QUERY);
      // The desktop lists components of all kinds. Those that are no spreadsheets fail the query,
      // and those loaded hidden are passed over, as the user cannot see them.
      if (doc.is() && !OpenedHidden(doc)) docs.push_back(doc);
    }
    return docs;
  });
}

CalcWorkbook& CalcApplication::wrap(const Reference<sheet::XSpreadsheetDocument>& doc) {
  for (auto& known : books_) {
    // A workbook that was closed holds an empty reference and matches nothing, so it is not
    // revived: a document opened later gets a new wrapper.
    if (SameDocument(known->uno(), doc)) return *known;
  }
  books_.push_back(std::make_unique<CalcWorkbook>(doc));
  return *books_.back();
}

Workbook* CalcApplication::activeWorkbook() {
  // Unlike the calls that begin with checkRunning, this one answers null after quit() and does not
  // throw.
  if (quit_) return nullptr;
  if (!hidden_) {
    Reference<sheet::XSpreadsheetDocument> current;
    try {
      current.set(css::frame::Desktop::create(ctx_)->getCurrentComponent(), UNO_QUERY);
    } catch (const css::uno::Exception&) {
      return nullptr;
    }
    // When the window in front is no spreadsheet, a text document for instance, the last
    // spreadsheet in the list is taken instead.
    if (current.is()) return &wrap(current);
  }
  auto docs = documents();
  return docs.empty() ? nullptr : &wrap(docs.back());
}

Sheet* CalcApplication::activeSheet() {
  Workbook* book = activeWorkbook();
  return book != nullptr ? book->activeSheet() : nullptr;
}

int CalcApplication::workbookCount() const {
  checkRunning();
  return static_cast<int>(documents().size());
}

Workbook& CalcApplication::workbook(int position) {
  checkRunning();
  auto docs = documents();
  if (position < 1 || position > static_cast<int>(docs.size())) {
    throw RuntimeError(kErrSubscript, "Subscript out of range");
  }
  return wrap(docs[static_cast<std::size_t>(position - 1)]);
}

void CalcApplication::activateWorkbook(Workbook& w) {
  checkRunning();
  Call([&] {
    Reference<css::frame::XModel> model(static_cast<CalcWorkbook&>(w).uno(), UNO_QUERY_THROW);
    auto controller = model->getCurrentController();
    // A document without a controller or frame has no window to bring forward and is left as it
    // is.
    if (controller.is() && controller->getFrame().is()) controller->getFrame()->activate();
  });
}

Workbook& CalcApplication::open(std::string_view path, bool readOnly) {
  checkRunning();
  rtl::OUString url;
  if (osl::FileBase::getFileURLFromSystemPath(Uno(path), url) != osl::FileBase::E_None) {
    throw RuntimeError(kErrApplication, "The workbook \"" + std::string(path) + "\" could not be opened.");
  }
  Reference<sheet::XSpreadsheetDocument> doc;
  try {
    css::uno::Sequence<css::beans::PropertyValue> args(2);
    args.getArray()[0].Name = "Hidden";
    // Hidden mode loads without a visible window. The argument stays with the document, where
    // OpenedHidden finds it later.
    args.getArray()[0].Value <<= hidden_;
    args.getArray()[1].Name = "ReadOnly";
    args.getArray()[1].Value <<= readOnly;
    Reference<css::frame::XComponentLoader> loader(css::frame::Desktop::create(ctx_), UNO_QUERY_THROW);
    // "_blank" always opens a new frame, so no document already on screen is replaced. A file that
    // loads as something other than a spreadsheet leaves doc empty.
    doc.set(loader->loadComponentFromURL(url, "_blank", 0, args), UNO_QUERY);
  } catch (const css::uno::Exception&) {
  }
  // An exception and an empty result both end here, so the caller sees one message for either.
  if (!doc.is()) {
    throw RuntimeError(kErrApplication, "The workbook \"" + std::string(path) + "\" could not be opened.");
  }
  // Only hidden mode keeps its own list; otherwise documents() finds the new document through the
  // desktop.
  if (hidden_) opened_.push_back(doc);
  return wrap(doc);
}

void CalcApplication::closeAll() {
  checkRunning();
  // documents() returns a list of its own, so closing does not disturb the loop. Closing through
  // the wrapper also empties its reference, so whoever still holds that workbook gets the
  // disconnected error. Outside hidden mode this closes every spreadsheet that documents() lists,
  // the user's own included.
  for (const auto& doc : documents()) wrap(doc).close();
  opened_.clear();
}

void CalcApplication::quit() {
  if (quit_) return;
  // Must come before quit_ is set, since closeAll begins with checkRunning. Outside hidden mode
  // the documents stay open and only this object stops answering.
  if (hidden_) closeAll();
  quit_ = true;
}

}  // namespace vlrs::calc
