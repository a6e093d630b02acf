#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "formkit/schedule_picker.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class Context;

// The messages waiting on the gateway for a scheduled delivery, gathered into jobs; a job can be
// deleted or moved to another date and time.
class frmScheduler : public ui::Form {
 public:
  // Columns of listScheduledData.
  static constexpr int kTitleColumn = 0;
  static constexpr int kCountColumn = 1;
  static constexpr int kDeliveryColumn = 2;
  static constexpr int kIdsColumn = 3;

  explicit frmScheduler(Context& ctx);

  ui::ListView listScheduledData{*this, "listScheduledData"};
  ui::Button btn_DeleteScheduler{*this, "btn_DeleteScheduler"};
  ui::Button Command1{*this, "Command1"};
  ui::Frame frameEditDateTime{*this, "frameEditDateTime"};
  ui::Label Label4{*this, "Label4"};
  ui::ComboBox combo_dd{*this, "combo_dd", ui::ComboBox::Style::DropDownCombo};
  ui::ComboBox combo_month{*this, "combo_month", ui::ComboBox::Style::DropDownCombo};
  ui::ComboBox combo_year{*this, "combo_year", ui::ComboBox::Style::DropDownCombo};
  ui::Label Label7{*this, "Label7"};
  ui::ComboBox combo_Times{*this, "combo_Times", ui::ComboBox::Style::DropDownCombo};
  ui::Button btn_SaveDateTime{*this, "btn_SaveDateTime"};
  ui::Button btn_CloseEditDateTime{*this, "btn_CloseEditDateTime"};

  // Posts the job request and fills the list; the form calls it once, when it loads.
  void GetScheduledSMSDetails();
  static bool IsLeapYear(std::int16_t year) { return SchedulePicker::IsLeapYear(year); }

  // ---- Event handlers.
  void listScheduledData_Click();
  void btn_DeleteScheduler_Click();
  void Command1_Click();
  void btn_SaveDateTime_Click();
  void btn_CloseEditDateTime_Click();
  void combo_dd_Click();
  void combo_month_Click();
  void combo_year_Click();

 protected:
  void Form_Load() override;
  void Form_KeyPress(int& keyAscii) override;

 private:
  // The window's height with the edit panel below the buttons and without it.
  static constexpr int kHeightWithEditPanel = 6000;
  static constexpr int kHeightWithoutEditPanel = 4200;
  void ShowEditPanel(bool shown);
  void SetDesignState();
  void LayOutControls();
  void EnableJobCommands(bool enabled);
  // The row that still shows this job after a request (the list may have changed while it ran).
  int RowOfJob(std::string_view title, std::string_view ids) const;

  Context& ctx_;
  SchedulePicker picker_;
};

}  // namespace vlrs
