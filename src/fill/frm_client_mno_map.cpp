/*
 * Runs the form that copies mobile numbers from a source workbook into a sheet of the host's
 * active workbook. Loading fills the column and sheet lists, a browse opens the source and relists
 * its sheets, and Ok reads the source into a lookup before it walks the destination. Window events
 * are pumped during both walks, so other handlers can run in the middle of a fill: filling_ turns
 * away a second fill, and a form found unloaded ends the walk through FillAbandoned. The source
 * workbook pointer is borrowed from the source application and is cleared whenever that
 * application's workbooks are closed.
 */
#include "fill/frm_client_mno_map.h"

#include <string>

#include "account/handler_error.h"
#include "base/column_letters.h"
#include "base/runtime_error.h"
#include "fill/application_factory.h"
#include "fill/excel_file_name.h"
#include "fill/fill_progress.h"
#include "fill/fill_texts.h"
#include "fill/fill_walk.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr int kErrObjectNotSet = 91;
constexpr int kErrCannotCreateObject = 429;

// Thrown from a row's event pump when the form was closed meanwhile: the fill stops without a word.
struct FillAbandoned {};

// Selects the first entry, column A, so that ColumnOf has letters to read even when the user picks
// nothing.
void FillColumnList(ui::ComboBox& list) {
  list.clear();
  for (int column = 1; column <= kColumnCount; ++column) list.addItem(ColumnLetters(column));
  list.setListIndex(0);
}

// Borrows the address parser to turn letters into a number: "C" becomes "C1", whose column is 3.
int ColumnOf(const ui::ComboBox& list) {
  return RangeAddress(list.text() + "1").column;
}

// The lists hold names copied earlier, so a sheet renamed or removed since then is found missing
// here and reported by name.
Sheet& SheetNamed(Workbook& book, const std::string& name) {
  Sheet* sheet = book.sheetByName(name);
  if (sheet == nullptr) {
    throw RuntimeError(kErrSubscript, "There is no sheet named \"" + name + "\" in \"" + book.name() + "\".");
  }
  return *sheet;
}

bool IsDisconnected(const std::string& description) {
  return description.find(kDisconnectedMark) != std::string::npos;
}

}  // namespace

frmClient_MNO_Map::frmClient_MNO_Map(Context& ctx, std::shared_ptr<ApplicationFactory> factory)
    : ui::Form("frmClient_MNO_Map"), ctx_(ctx), factory_(std::move(factory)) {
  SetDesignState();
}

// The stored maker shares ownership of the factory, which keeps it alive for each form made later.
void UseApplicationFactory(Context& ctx, std::shared_ptr<ApplicationFactory> factory) {
  ctx.setFormMaker<frmClient_MNO_Map>(
      [factory = std::move(factory)](Context& c) { return std::make_unique<frmClient_MNO_Map>(c, factory); });
}

frmClient_MNO_Map::~frmClient_MNO_Map() = default;

void frmClient_MNO_Map::SetDesignState() {
  setCaption("Client ID Mobile Mapping");
  LayOutControls();

  Frame4.setCaption("What Is Fill Mobile Number?");
  Label1.setCaption(
      "If your data to be sent is in one sheet with some unique id and the corresponding mobile numbers are "
      "in saperate sheet then you can directly pull mobile numbers using this option.");
  Label2.setCaption(
      "Ex:- Sheet1 contains Data about the different transactions along with client ID as unique column. "
      "Sheet2 contains mobile numbers along with their corresponding client ID's.             Hence you can "
      "Fill all the mobile numbers from sheet2 to sheet1 using this option.");

  Frame1.setCaption("Mobile Numbers Sheet (Source)");
  Frame1.setToolTip("Select Your Source Sheet Details.");
  cmdBrowse.setCaption("&Browse");
  txtFileName.setText("");
  txtFileName.setEnabled(false);  // only a browse fills it
  lblSheetName.setCaption("Select Sheet:");
  lblClientID.setCaption("Client Id Column:");
  lblMNO.setCaption("Mobile Number Column :");

  Frame3.setCaption("Current Sheet (Destination)");
  Frame3.setToolTip("Select Your Destination Sheet Details.");
  lblActive_SheetName.setCaption("Select Current Sheet : ");
  lblClientID_Col.setCaption("Client Id Column:");
  lblMNOCol_Active.setCaption("Fill Mobile Number Column : ");

  Frame2.setCaption("");
  cmdOk.setCaption("&Ok");
  cmdOk.setToolTip("Fille Mobile Numbers.");
  cmdExit.setCaption("E&xit");
  // Esc leaves the form as Exit does; Enter is left to the boxes (it would start a fill).
  cmdExit.setCancel(true);

  cmdBrowse.onClick = [this] { cmdBrowse_Click(); };
  cmdOk.onClick = [this] { cmdOk_Click(); };
  cmdExit.onClick = [this] { cmdExit_Click(); };
}

// Geometry in twips relative to the container: the explanation, the source, the destination, the
// commands.
void frmClient_MNO_Map::LayOutControls() {
  setWidth(7080);
  setHeight(6840);

  Place(Frame4, nullptr, 120, 60, 6720, 1575);
  Place(Label1, &Frame4, 120, 240, 6480, 495);
  Place(Label2, &Frame4, 120, 780, 6480, 735);

  Place(Frame1, nullptr, 120, 1680, 6720, 1935);
  Place(cmdBrowse, &Frame1, 120, 300, 1095, 375);
  Place(txtFileName, &Frame1, 1320, 330, 5280, 315);
  Place(lblSheetName, &Frame1, 120, 795, 2295, 255);
  Place(cmbSheetName, &Frame1, 2520, 750, 4080, 315);
  Place(lblClientID, &Frame1, 120, 1185, 2295, 255);
  Place(cmbClientID_Col, &Frame1, 2520, 1140, 1215, 315);
  Place(lblMNO, &Frame1, 120, 1575, 2295, 255);
  Place(cmbMNO, &Frame1, 2520, 1530, 1215, 315);

  Place(Frame3, nullptr, 120, 3660, 6720, 1575);
  Place(lblActive_SheetName, &Frame3, 120, 375, 2295, 255);
  Place(cmbActive_SheetName, &Frame3, 2520, 330, 4080, 315);
  Place(lblClientID_Col, &Frame3, 120, 765, 2295, 255);
  Place(cmbActive_ClientID_Col, &Frame3, 2520, 720, 1215, 315);
  Place(lblMNOCol_Active, &Frame3, 120, 1155, 2295, 255);
  Place(cmbFill_MNO, &Frame3, 2520, 1110, 1215, 315);

  Place(Frame2, nullptr, 120, 5280, 6720, 855);
  Place(cmdOk, &Frame2, 2040, 300, 1215, 375);
  Place(cmdExit, &Frame2, 3480, 300, 1215, 375);

  int tab = 0;
  // The order of this list is the tab order: source, destination, then commands, from 0 for
  // cmdBrowse to 8 for cmdExit. The casts give the braced list a single element type, which the
  // loop needs to deduce it.
  for (ui::Control* c :
       {static_cast<ui::Control*>(&cmdBrowse), static_cast<ui::Control*>(&cmbSheetName),
        static_cast<ui::Control*>(&cmbClientID_Col), static_cast<ui::Control*>(&cmbMNO),
        static_cast<ui::Control*>(&cmbActive_SheetName), static_cast<ui::Control*>(&cmbActive_ClientID_Col),
        static_cast<ui::Control*>(&cmbFill_MNO), static_cast<ui::Control*>(&cmdOk),
        static_cast<ui::Control*>(&cmdExit)}) {
    c->setTabIndex(tab++);
  }
}

// ---- Load, ExcelObj, Exit, Unload

Application* frmClient_MNO_Map::HostApp() {
  // An application given through ExcelObj goes before the Context's; null means that there is
  // neither.
  if (excelApp_ != nullptr) return excelApp_;
  return ctx_.hasApp() ? &ctx_.app() : nullptr;
}

void frmClient_MNO_Map::Form_Load() {
  LoadColumnAndSheetLists();
}

void frmClient_MNO_Map::LoadColumnAndSheetLists() {
  try {
    // The column lists come first because they need no workbook: they are filled even when listing
    // the sheets fails.
    for (ui::ComboBox* list : {&cmbClientID_Col, &cmbMNO, &cmbActive_ClientID_Col, &cmbFill_MNO}) {
      FillColumnList(*list);
    }
    // The form loads before the shell hands it the application; the shell's is the Context's.
    if (Application* host = HostApp()) LoadSheetLists(*host);
  } catch (...) {
    ctx_.ui().critical(CurrentHandlerError().description);
  }
}

void frmClient_MNO_Map::LoadSheetLists(Application& host) {
  // Noted before anything can throw, so a later ExcelObj with the same application does not repeat
  // a failed attempt and its message.
  sheetListsFrom_ = &host;
  Workbook* book = host.activeWorkbook();
  if (book == nullptr) throw RuntimeError(kErrObjectNotSet, std::string(kNoWorkbookText));
  // Both lists start with the active workbook's sheets; a browse later replaces only the source
  // list. They are cleared after the check above, so a missing workbook leaves the old entries in
  // place.
  cmbSheetName.clear();
  cmbActive_SheetName.clear();
  const int count = book->sheetCount();
  for (int position = 1; position <= count; ++position) {
    const std::string name = book->sheet(position).name();
    cmbSheetName.addItem(name);
    cmbActive_SheetName.addItem(name);
  }
  if (count > 0) {
    cmbSheetName.setListIndex(0);
    cmbActive_SheetName.setListIndex(0);
  }
}

void frmClient_MNO_Map::ExcelObj(Application& app) {
  excelApp_ = &app;
  // Before loading there is nothing to refresh, as Form_Load will use the application just stored.
  // With the same application a reload would only throw away the user's choice of sheets.
  if (!isLoaded() || sheetListsFrom_ == &app) return;
  try {
    LoadSheetLists(app);
  } catch (...) {
    ctx_.ui().critical(CurrentHandlerError().description);
  }
}

void frmClient_MNO_Map::cmdExit_Click() {
  unload();
}

void frmClient_MNO_Map::Form_Unload() {
  CloseSourceWorkbooks();
}

// Closes the workbooks but keeps the application for another browse. When the form is unloaded
// from within a fill's event pump, this runs while the walk still refers to a source sheet;
// LetEventsRun then throws before the next cell is read.
void frmClient_MNO_Map::CloseSourceWorkbooks() {
  sourceWorkbook_ = nullptr;
  if (!sourceApp_) return;
  try {
    sourceApp_->closeAll();
  } catch (...) {
    // An instance that has gone away holds nothing any more.
  }
}

// ---- Browse

bool frmClient_MNO_Map::IsExcelFile(std::string_view path) {
  try {
    return HasExcelExtension(path);
  } catch (...) {
    ctx_.ui().critical(CurrentHandlerError().description);
    return false;
  }
}

Application& frmClient_MNO_Map::SourceInstance() {
  if (sourceApp_) {
    try {
      // Asked only to find out whether the instance still answers; the count is not used. An error
      // other than a disconnected one goes on to the caller and leaves the instance in place.
      sourceApp_->workbookCount();
      return *sourceApp_;
    } catch (const RuntimeError& e) {
      if (!IsDisconnected(e.description())) throw;
    }
    // It has gone away: start another one.
    sourceWorkbook_ = nullptr;
    // The move leaves sourceApp_ null, so if starting a new instance fails, the next browse tries
    // again from the start.
    goneInstances_.push_back(std::move(sourceApp_));
  }
  if (factory_) sourceApp_ = factory_->create();
  if (!sourceApp_) throw RuntimeError(kErrCannotCreateObject, std::string(kNoSourceInstanceText));
  return *sourceApp_;
}

void frmClient_MNO_Map::cmdBrowse_Click() {
  try {
    const std::optional<std::string> chosen = ctx_.ui().openFileDialog(kOpenDialogTitle, kOpenDialogFilter);
    if (!chosen) return;  // cancelled: the source stays as it was
    txtFileName.setText(*chosen);
    if (chosen->empty()) return;
    if (!IsExcelFile(*chosen)) {
      ctx_.ui().info(kBrowseOnlyExcelText);
      return;
    }
    // Opened before the pointer and the sheet list change, so a failing open leaves the list as it
    // was. The flag asks for read-only.
    Workbook& book = SourceInstance().open(*chosen, true);
    sourceWorkbook_ = &book;
    cmbSheetName.clear();
    const int count = book.sheetCount();
    for (int position = 1; position <= count; ++position) cmbSheetName.addItem(book.sheet(position).name());
    if (count > 0) cmbSheetName.setListIndex(0);
  } catch (...) {
    ctx_.ui().critical(CurrentHandlerError().description);
  }
}

// ---- Fill

void frmClient_MNO_Map::LetEventsRun() {
  ctx_.ui().pumpEvents();
  // Has to follow the pump, since the events just handled are what may have unloaded the form.
  if (!isLoaded()) throw FillAbandoned{};
}

void frmClient_MNO_Map::cmdOk_Click() {
  if (filling_) return;  // pressed again from within a row's event pump
  filling_ = true;
  cmdOk.setEnabled(false);
  FillProgress progress(ctx_);
  try {
    progress.show(kFetchingCaption, 1);
    RunFill(progress);
  } catch (const FillAbandoned&) {
    progress.close();
  } catch (...) {
    // Taken first, so that the text to show is in hand before the progress window is closed.
    const HandlerError error = CurrentHandlerError();
    progress.close();
    // After any error the source has to be browsed again, even if only a sheet name was not found.
    // Its workbook stays open in the source application until a later closeAll.
    sourceWorkbook_ = nullptr;
    std::string text = error.description;
    if (IsDisconnected(text)) {
      text += "\n\n";
      text += kSheetInUseText;
      text += "\n\n";
      text += kReselectText;
    }
    ctx_.ui().critical(text);
  }
  // Also reached after RunFill has unloaded the form, so this relies on the form object outliving
  // its unload until the handler returns.
  cmdOk.setEnabled(true);
  filling_ = false;
}

// Sheets and columns are settled before the first row, so a list changed while events are pumped
// has no effect on the running fill. Each early failure throws and is told by cmdOk_Click.
void frmClient_MNO_Map::RunFill(FillProgress& progress) {
  if (sourceWorkbook_ == nullptr) throw RuntimeError(kErrObjectNotSet, std::string(kNoSourceText));
  Sheet& source = SheetNamed(*sourceWorkbook_, cmbSheetName.text());
  const int sourceIdColumn = ColumnOf(cmbClientID_Col);
  const int sourceMobileColumn = ColumnOf(cmbMNO);
  Application* host = HostApp();
  Workbook* hostBook = host != nullptr ? host->activeWorkbook() : nullptr;
  if (hostBook == nullptr) throw RuntimeError(kErrObjectNotSet, std::string(kNoWorkbookText));
  Sheet& destination = SheetNamed(*hostBook, cmbActive_SheetName.text());
  const int destinationIdColumn = ColumnOf(cmbActive_ClientID_Col);
  const int fillColumn = ColumnOf(cmbFill_MNO);

  WalkHooks fetching;
  fetching.rowReached = [&](std::int32_t row) {
    progress.setRow(kFetchingCaption, row);
    LetEventsRun();
  };
  // A kept source row pumps events twice, once before it is read and once here; a row without a
  // full pair pumps once.
  fetching.pairKept = [this] { LetEventsRun(); };
  // The lookup holds its own copies of the texts, so the source cells are not read again once this
  // returns.
  const MobileLookup lookup = ReadMobileLookup(source, sourceIdColumn, sourceMobileColumn, fetching);
  if (lookup.empty()) {
    // Nothing to fill from: the source stays chosen so that other columns can be tried.
    progress.close();
    ctx_.ui().info(kNoPairsText);
    return;
  }

  WalkHooks filling;
  filling.rowReached = [&](std::int32_t row) {
    progress.setRow(kFillingCaption, row);
    LetEventsRun();
  };
  // If the form is closed during this walk, the rows already reached still get their numbers
  // before FillAbandoned comes back through here.
  FillMobileColumn(destination, destinationIdColumn, fillColumn, lookup, filling);

  // Unlike in CloseSourceWorkbooks, a failure to close is not swallowed: cmdOk_Click shows it,
  // although the numbers are already written.
  sourceApp_->closeAll();
  sourceWorkbook_ = nullptr;
  progress.close();
  cmdOk.setEnabled(true);
  filling_ = false;
  unload();
}

}  // namespace vlrs
