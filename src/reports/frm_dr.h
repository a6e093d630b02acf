#pragma once
#include <cstdint>

#include "formkit/schedule_picker.h"
#include "host/host.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class Context;

// Fetches the delivery reports of a date range, for the submission mode the form preselects, into a
// new worksheet added after the last sheet of the active workbook.
class frmDR : public ui::Form {
 public:
  explicit frmDR(Context& ctx);

  // ---- Hints.
  ui::Frame Frame101{*this, "Frame101"};
  ui::Label Label3{*this, "Label3"};
  ui::Label Label102{*this, "Label102"};
  ui::Label Label101{*this, "Label101"};
  ui::Picture Image1{*this, "Image1"};
  ui::Picture Image2{*this, "Image2"};
  ui::Picture Image3{*this, "Image3"};

  // ---- Entries.
  ui::Frame Frame1{*this, "Frame1"};
  ui::Label lblSheetName{*this, "lblSheetName"};
  ui::TextBox txtSheetName{*this, "txtSheetName"};
  ui::Label lblMode{*this, "lblMode"};
  ui::ComboBox cmbMode{*this, "cmbMode", ui::ComboBox::Style::DropDownList};
  ui::Label Label1{*this, "Label1"};
  ui::ComboBox cmbFromDateDay{*this, "cmbFromDateDay", ui::ComboBox::Style::DropDownList};
  ui::ComboBox cmbFromDateMonth{*this, "cmbFromDateMonth", ui::ComboBox::Style::DropDownList};
  ui::ComboBox cmbFromDateYear{*this, "cmbFromDateYear", ui::ComboBox::Style::DropDownList};
  ui::Label Label2{*this, "Label2"};
  ui::ComboBox cmbToDateDay{*this, "cmbToDateDay", ui::ComboBox::Style::DropDownList};
  ui::ComboBox cmbTodateMonth{*this, "cmbTodateMonth", ui::ComboBox::Style::DropDownList};
  ui::ComboBox cmbToDateYear{*this, "cmbToDateYear", ui::ComboBox::Style::DropDownList};

  // ---- Commands.
  ui::Frame Frame2{*this, "Frame2"};
  ui::Button cmdGet{*this, "cmdGet"};
  ui::Button cmdCancel{*this, "cmdCancel"};

  // The application every later operation of the form works on. Not owned.
  void ExcelObj(Application& app) { excelApp_ = &app; }
  static bool IsLeapYear(std::int16_t year) { return SchedulePicker::IsLeapYear(year); }

  // ---- Event handlers.
  void cmdGet_Click();
  void cmdCancel_Click();
  void cmbFromDateMonth_Click();
  void cmbFromDateYear_Click();
  void cmbTodateMonth_Click();
  void cmbToDateYear_Click();

 protected:
  void Form_Load() override;
  void Form_KeyPress(int& keyAscii) override;

 private:
  void SetDesignState();
  void LayOutControls();
  void FillModeList();
  void FillFromDayList(std::int16_t year, std::int16_t month);
  void FillToDayList(std::int16_t year, std::int16_t month);
  // The login form, shown modally when nobody is logged in; true when someone is logged in afterwards.
  bool EnsureLoggedIn();
  // The error message of "Get": no workbook any more, or the error's own description.
  void ReportError(const std::exception& e);

  Context& ctx_;
  Application* excelApp_ = nullptr;
  // "Get" is running: window events pumped while it waits may not start a second one.
  bool getting_ = false;
  SchedulePicker fromPicker_;
  SchedulePicker toPicker_;
};

}  // namespace vlrs
