#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class ApplicationFactory;
class Context;
class FillProgress;

// Fills a column of a sheet of the active workbook (the destination) with the mobile numbers that
// another workbook (the source) lists for the same client IDs. The source is opened read-only in a
// second application that the form starts itself (through the ApplicationFactory service) and never
// shows; that application lives as long as the form object.
class frmClient_MNO_Map : public ui::Form {
 public:
  // The factory starts the hidden application the source workbook is opened in; without one a
  // browse says that no application can be started.
  explicit frmClient_MNO_Map(Context& ctx, std::shared_ptr<ApplicationFactory> factory = nullptr);
  ~frmClient_MNO_Map() override;

  // ---- What the form is for.
  ui::Frame Frame4{*this, "Frame4"};
  ui::Label Label1{*this, "Label1"};
  ui::Label Label2{*this, "Label2"};

  // ---- Source.
  ui::Frame Frame1{*this, "Frame1"};
  ui::Button cmdBrowse{*this, "cmdBrowse"};
  ui::TextBox txtFileName{*this, "txtFileName"};
  ui::Label lblSheetName{*this, "lblSheetName"};
  ui::ComboBox cmbSheetName{*this, "cmbSheetName", ui::ComboBox::Style::DropDownList};
  ui::Label lblClientID{*this, "lblClientID"};
  ui::ComboBox cmbClientID_Col{*this, "cmbClientID_Col", ui::ComboBox::Style::DropDownList};
  ui::Label lblMNO{*this, "lblMNO"};
  ui::ComboBox cmbMNO{*this, "cmbMNO", ui::ComboBox::Style::DropDownList};

  // ---- Destination.
  ui::Frame Frame3{*this, "Frame3"};
  ui::Label lblActive_SheetName{*this, "lblActive_SheetName"};
  ui::ComboBox cmbActive_SheetName{*this, "cmbActive_SheetName", ui::ComboBox::Style::DropDownList};
  ui::Label lblClientID_Col{*this, "lblClientID_Col"};
  ui::ComboBox cmbActive_ClientID_Col{*this, "cmbActive_ClientID_Col", ui::ComboBox::Style::DropDownList};
  ui::Label lblMNOCol_Active{*this, "lblMNOCol_Active"};
  ui::ComboBox cmbFill_MNO{*this, "cmbFill_MNO", ui::ComboBox::Style::DropDownList};

  // ---- Commands.
  ui::Frame Frame2{*this, "Frame2"};
  ui::Button cmdOk{*this, "cmdOk"};
  ui::Button cmdExit{*this, "cmdExit"};

  // The dialog title of cmdBrowse and its filter.
  static constexpr std::string_view kOpenDialogTitle = "Open";
  static constexpr std::string_view kOpenDialogFilter = "Excel 2003 (*.xls)|*.xls|Excel 2007 (*.xlsx)|*.xlsx";

  // The host application whose active workbook is the destination. Not owned.
  void ExcelObj(Application& app);

  // The workbook the last browse opened, or none (before a browse, after a fill).
  Workbook* sourceWorkbook() const { return sourceWorkbook_; }

  // ---- Event handlers.
  void cmdBrowse_Click();
  void cmdOk_Click();
  void cmdExit_Click();

 protected:
  void Form_Load() override;
  void Form_Unload() override;

 private:
  void SetDesignState();
  void LayOutControls();
  void LoadColumnAndSheetLists();
  void LoadSheetLists(Application& host);
  bool IsExcelFile(std::string_view path);
  // The source application, started on first use and again when the last one has gone away.
  Application& SourceInstance();
  void CloseSourceWorkbooks();
  Application* HostApp();
  void RunFill(FillProgress& progress);
  // Pumps the window events of a row; ends the fill quietly when the form was closed meanwhile.
  void LetEventsRun();

  Context& ctx_;
  std::shared_ptr<ApplicationFactory> factory_;
  Application* excelApp_ = nullptr;
  Application* sheetListsFrom_ = nullptr;  // the application whose sheets the lists show
  std::unique_ptr<Application> sourceApp_;
  // Instances found gone and replaced; kept because a fill that is running may still read them.
  std::vector<std::unique_ptr<Application>> goneInstances_;
  Workbook* sourceWorkbook_ = nullptr;
  bool filling_ = false;
};

// Makes the fill form of this Context with `factory` from now on.
void UseApplicationFactory(Context& ctx, std::shared_ptr<ApplicationFactory> factory);

}  // namespace vlrs
