#pragma once
#include <cstdint>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class Context;

// The modal preview of a send: one composed message at a time with its mobile number, its length and
// its SMS counts, and the total charge of the whole send. The user confirms ("Send SMS") or abandons
// ("Cancel", Esc or the close box).
//
// Hand-over (ctx.state): before the form is loaded the engine fills PreviewMessages and PreviewNumbers
// (element 0 empty, 1..N the messages and their numbers, N >= 1); the form only reads them and leaves
// PreviewConfirmed true only when "Send SMS" was pressed. The form reads the hand-over when it loads,
// so fill it first and then call ShowPreview (or ctx.form<frmPreviewSMS>() and ui().showModal).
class frmPreviewSMS : public ui::Form {
 public:
  explicit frmPreviewSMS(Context& ctx);

  // Form state: the number (1..N) of the message shown and the SMS count last computed. Wider than
  // 16 bits so a preview of more than 32,767 messages still steps through.
  std::int32_t CurrentIndex = 0;
  std::int64_t PartCount = 0;

  // Number of messages in the hand-over (the arrays' upper bound).
  std::int32_t MessageCount() const;

  // Event handlers.
  void cmdNext_Click();
  void cmdPrevious_Click();
  void cmdContinueSMS_Click();
  void cmdCancel_Click();
  void txt_msg_Click();
  void txt_msg_Change();

  // Controls, in tab order.
  ui::Frame Frame1{*this, "Frame1"};
  ui::Label Label1{*this, "Label1"};
  ui::TextBox txt_mno{*this, "txt_mno"};
  ui::Label Label2{*this, "Label2"};
  ui::TextBox txt_msg{*this, "txt_msg"};
  ui::Label label_SMSIndex{*this, "label_SMSIndex"};
  ui::Button cmdPrevious{*this, "cmdPrevious"};
  ui::Button cmdNext{*this, "cmdNext"};
  ui::Frame Frame2{*this, "Frame2"};
  ui::Label Label3{*this, "Label3"};
  ui::TextBox txt_char_count{*this, "txt_char_count"};
  ui::Label Label4{*this, "Label4"};
  ui::TextBox txt_sms_count{*this, "txt_sms_count"};
  ui::Label Label7{*this, "Label7"};
  ui::TextBox txt_LongSMSs{*this, "txt_LongSMSs"};
  ui::Label Label5{*this, "Label5"};
  ui::Label Label6{*this, "Label6"};
  ui::Label label_Total_SMSs{*this, "label_Total_SMSs"};
  ui::Button cmdContinueSMS{*this, "cmdContinueSMS"};
  ui::Button cmdCancel{*this, "cmdCancel"};

 protected:
  void Form_Load() override;

 private:
  void LayOut();
  void BindHandlers();
  void ShowPreviewItem(std::int32_t i);

  Context& ctx_;
};

// Shows the preview of the filled hand-over modally and returns whether the user confirmed the send.
// PreviewConfirmed is reset first, so any way of closing but "Send SMS" gives false.
bool ShowPreview(Context& ctx);

}  // namespace vlrs
