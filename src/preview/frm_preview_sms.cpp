#include "preview/frm_preview_sms.h"

#include <string>

#include "preview/sms_count.h"
#include "shell/context.h"

namespace vlrs {

namespace {

// Layout in twips. Rows of a label beside its box; a box is a little taller than its label, so the
// label sits 30 twips lower to line up with the box's text.
constexpr int kRowHeight = 315;
constexpr int kLabelHeight = 255;
constexpr int kLabelDrop = 45;
constexpr int kButtonHeight = 375;

void PlaceLabel(ui::Label& l, ui::Control* container, int left, int rowTop, int width) {
  Place(l, container, left, rowTop + kLabelDrop, width, kLabelHeight);
}

const std::string& Element(const std::vector<std::string>& items, std::int32_t i) {
  static const std::string kEmpty;
  return i >= 0 && static_cast<std::size_t>(i) < items.size() ? items[static_cast<std::size_t>(i)] : kEmpty;
}

}  // namespace

frmPreviewSMS::frmPreviewSMS(Context& ctx) : ui::Form("frmPreviewSMS"), ctx_(ctx) {
  setCaption("Preview And Send SMS");
  Label1.setCaption("Mobile Number : ");
  Label2.setCaption("Message Body :- ");
  cmdPrevious.setCaption("<< Previous SMS");
  cmdNext.setCaption("Next SMS >>");
  Label3.setCaption("Number Of Characters");
  Label4.setCaption("Number Of SMS's");
  Label7.setCaption("Number Of Long SMS's");
  Label5.setCaption("Total Number");
  Label6.setCaption(" Of SMS Charged = ");
  cmdContinueSMS.setCaption("Send SMS");
  cmdCancel.setCaption("Cancel");
  // Esc abandons the send like "Cancel"; Enter sends nothing by itself.
  cmdCancel.setCancel(true);

  for (ui::TextBox* box : {&txt_mno, &txt_char_count, &txt_sms_count, &txt_LongSMSs}) box->setEnabled(false);
  txt_msg.setMultiLine(true);
  ui::Font bold = label_SMSIndex.font();
  bold.bold = true;
  label_SMSIndex.setFont(bold);

  LayOut();
  BindHandlers();
}

void frmPreviewSMS::LayOut() {
  setWidth(7440);
  setHeight(6600);

  // Frame1: number and position, the message, navigation, the counts and the total.
  Place(Frame1, nullptr, 120, 120, 7080, 5280);
  constexpr int kBoxLeft = 1800;
  constexpr int kBoxWidth = 5040;  // up to 240 twips from the frame's right edge
  PlaceLabel(Label1, &Frame1, 240, 300, 1500);
  Place(txt_mno, &Frame1, kBoxLeft, 300, 2400, kRowHeight);
  Place(label_SMSIndex, &Frame1, 5640, 300 + kLabelDrop, 1200, kLabelHeight);
  PlaceLabel(Label2, &Frame1, 240, 735, 1500);
  Place(txt_msg, &Frame1, kBoxLeft, 735, kBoxWidth, 1800);  // ends at 2535
  Place(cmdPrevious, &Frame1, kBoxLeft, 2655, 1800, kButtonHeight);
  Place(cmdNext, &Frame1, kBoxLeft + kBoxWidth - 1800, 2655, 1800, kButtonHeight);  // ends at 3030

  // Frame2: the three counts of the message shown.
  Place(Frame2, &Frame1, 240, 3150, 6600, 1470);  // ends at 4620
  constexpr int kCountLeft = 2760;
  PlaceLabel(Label3, &Frame2, 240, 300, 2400);
  Place(txt_char_count, &Frame2, kCountLeft, 300, 1080, kRowHeight);
  PlaceLabel(Label4, &Frame2, 240, 690, 2400);
  Place(txt_sms_count, &Frame2, kCountLeft, 690, 1080, kRowHeight);
  PlaceLabel(Label7, &Frame2, 240, 1080, 2400);
  Place(txt_LongSMSs, &Frame2, kCountLeft, 1080, 1080, kRowHeight);  // ends at 1395

  // The total, three labels in a row.
  PlaceLabel(Label5, &Frame1, 240, 4740, 1080);
  PlaceLabel(Label6, &Frame1, 1320, 4740, 1560);
  PlaceLabel(label_Total_SMSs, &Frame1, 2880, 4740, 1200);  // ends at 5040

  // The answer, below the frame, at the right.
  Place(cmdContinueSMS, nullptr, 4080, 5580, 1500, 420);
  Place(cmdCancel, nullptr, 5700, 5580, 1500, 420);  // ends at 6000 (6600 with the title bar)
}

void frmPreviewSMS::BindHandlers() {
  cmdNext.onClick = [this] { cmdNext_Click(); };
  cmdPrevious.onClick = [this] { cmdPrevious_Click(); };
  cmdContinueSMS.onClick = [this] { cmdContinueSMS_Click(); };
  cmdCancel.onClick = [this] { cmdCancel_Click(); };
  txt_msg.onClick = [this] { txt_msg_Click(); };
  txt_msg.onChange = [this] { txt_msg_Change(); };
}

std::int32_t frmPreviewSMS::MessageCount() const {
  const auto& messages = ctx_.state.PreviewMessages;
  return messages.empty() ? 0 : static_cast<std::int32_t>(messages.size() - 1);
}

void frmPreviewSMS::Form_Load() {
  // Only "Send SMS" confirms; a fresh preview starts unconfirmed.
  ctx_.state.PreviewConfirmed = false;

  CurrentIndex = 1;
  ShowPreviewItem(1);

  std::int64_t total = 0;
  const auto& messages = ctx_.state.PreviewMessages;
  for (std::size_t i = 1; i < messages.size(); ++i) total += SmsCount(std::string_view{messages[i]});
  label_Total_SMSs.setCaption(std::to_string(total));
}

void frmPreviewSMS::ShowPreviewItem(std::int32_t i) {
  const std::int32_t n = MessageCount();
  txt_msg.setText(Element(ctx_.state.PreviewMessages, i));
  txt_mno.setText(Element(ctx_.state.PreviewNumbers, i));

  const std::string& shown = txt_msg.text();
  txt_char_count.setText(std::to_string(MessageChars(shown)));
  txt_LongSMSs.setText(std::to_string(LongSmsCount(shown)));
  PartCount = SmsCount(shown);
  txt_sms_count.setText(std::to_string(PartCount));

  // An empty hand-over shows an empty message at 0/0 rather than failing.
  label_SMSIndex.setCaption(std::to_string(n == 0 ? 0 : CurrentIndex) + "/" + std::to_string(n));
  if (n <= 1) {
    cmdPrevious.setEnabled(false);
    cmdNext.setEnabled(false);
  }
}

void frmPreviewSMS::cmdNext_Click() {
  const std::int32_t n = MessageCount();
  if (CurrentIndex < n) {
    ++CurrentIndex;
    ShowPreviewItem(CurrentIndex);
    cmdPrevious.setEnabled(true);
    if (CurrentIndex == n) cmdNext.setEnabled(false);
  } else {
    cmdPrevious.setEnabled(true);
    cmdNext.setEnabled(false);
  }
}

void frmPreviewSMS::cmdPrevious_Click() {
  if (CurrentIndex < 2) {
    // At the first message the first press only disables the button.
    cmdPrevious.setEnabled(false);
    cmdNext.setEnabled(true);
  } else {
    --CurrentIndex;
    ShowPreviewItem(CurrentIndex);
    cmdNext.setEnabled(true);
    if (CurrentIndex == 1) cmdPrevious.setEnabled(false);
  }
}

void frmPreviewSMS::txt_msg_Click() {
  if (cmdNext.enabled()) {
    cmdNext.setFocus();
  } else {
    cmdContinueSMS.setFocus();
  }
}

void frmPreviewSMS::txt_msg_Change() {
  // Typing into the box changes nothing: the engine sends the messages it composed.
}

void frmPreviewSMS::cmdContinueSMS_Click() {
  ctx_.state.PreviewConfirmed = true;
  unload();
}

void frmPreviewSMS::cmdCancel_Click() {
  ctx_.state.PreviewConfirmed = false;
  unload();
}

bool ShowPreview(Context& ctx) {
  ctx.state.PreviewConfirmed = false;
  frmPreviewSMS& preview = ctx.form<frmPreviewSMS>();
  ctx.ui().showModal(preview);
  return ctx.state.PreviewConfirmed;
}

}  // namespace vlrs
