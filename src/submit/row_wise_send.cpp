#include "submit/row_wise_send.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"
#include "formkit/send_titles.h"
#include "gateway/url_encode.h"
#include "preview/frm_preview_sms.h"
#include "send/frm_send_sms.h"
#include "shell/context.h"
#include "submit/bulk_request.h"
#include "submit/cell_data.h"
#include "submit/column_cells.h"
#include "submit/engine_run.h"
#include "submit/engine_texts.h"
#include "submit/grouped_send.h"
#include "submit/mobile_number.h"
#include "submit/placeholders.h"
#include "submit/row_selection.h"
#include "submit/schedule_moment.h"
#include "submit/text_replace.h"

namespace vlrs {

namespace {

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::Pointer;

constexpr char kTitleSeparator = '\x7F';  // between the per-row scheduler titles

std::string DropFirstIf(std::string text, char c) {
  if (!text.empty() && text.front() == c) text.erase(0, 1);
  return text;
}

// One run of the row-wise send. Every way out after the send form was hidden unloads the progress
// window, restores the default pointer and shows the send form again.
class RowWiseRun final : EngineRun {
 public:
  explicit RowWiseRun(frmSendSMS& form) : EngineRun(form) {}

  SendOutcome run() {
    const bool completed = catchingFailures([this] { return start(); });
    if (grouped_) return *grouped_;
    return result(completed);
  }

 private:
  // ---- Start of a run.
  bool start() {
    ctx_.state.CancelRequested = false;
    if (!loggedIn()) return false;
    if (form_.chkAdvance.value() == 1) {
      grouped_ = SendGroupedSMS(form_);
      return grouped_->completed;
    }

    scheduled_ = form_.chkSetScheduler.value() == 1;
    perRowSchedule_ = scheduled_ && form_.IsDynamicSchedule;
    if (perRowSchedule_) form_.ScheduleMinutes.clear();

    if (!selectRows()) return false;
    sheet_ = activeSheet();
    if (sheet_ == nullptr) return false;

    template_ = Trim(form_.txtMsg.text());
    const std::string mobileColumn = Trim(form_.cmbMobileNumbersCell.text());
    if (mobileColumn.empty()) {
      box("Invalid format at first row", Buttons::OK, Icon::Critical, WebStyleTitle(ctx_));
      return false;
    }
    mobile_.emplace(mobileColumn);
    if (!fieldsAreSendable()) return false;
    readDoNotSendList();

    ui_.setPointer(Pointer::Hourglass);
    progress_.show("Please wait - Selecting Columns...");
    ui_.pumpEvents();

    for (std::string& name : ScanPlaceholders(template_)) {
      tokens_.push_back(PlaceholderToken(name));
      columns_.emplace_back(name);
      names_.push_back(std::move(name));
    }
    templateUnencodable_ = FindFirstUnencodable(template_);

    progress_.setCancelVisible(true);
    showProgress("Please wait - sending SMS messages");

    rows_.capAt(sheet_->rowCount());
    form_.hide();
    discardPreview();
    if (!walk()) return false;
    // A Cancel press after the last row that polls it still stops the run.
    if (cancelled()) return false;
    progress_.setCancelVisible(false);
    names_.clear();
    tokens_.clear();
    columns_.clear();
    return afterWalk();
  }

  bool selectRows() {
    auto rows = ReadRowSelection(form_);
    if (!rows) {
      box("Invalid format in row range of rows", Buttons::OK, Icon::Critical, WebStyleTitle(ctx_));
      return false;
    }
    rows_ = std::move(*rows);
    return true;
  }

  // The sender ID and a fixed scheduler title travel as Windows-1252 like the message; false after
  // refusing one that cannot.
  bool fieldsAreSendable() {
    std::optional<std::string> refusal;
    if (const auto bad = FirstUnsendable(form_.Combo_SenderID.text())) {
      refusal = UnsendableText(kWhatSenderId, *bad);
    } else if (scheduled_ && !perRowSchedule_) {
      if (const auto badTitle = FirstUnsendable(form_.ScheduleTitle)) {
        refusal = UnsendableText(kWhatSchedulerTitle, *badTitle);
      }
    }
    if (!refusal) return true;
    box(*refusal, Buttons::OK, Icon::Information);
    return false;
  }

  // Cancel was pressed and not yet acted on: ends the run as a cancel inside the walk does, with the
  // send form shown again.
  bool cancelled() override {
    if (!ctx_.state.CancelRequested) return false;
    showSendForm();
    rows_.discard();
    return EngineRun::cancelled();
  }

  // ---- The row walk; false when the run ended inside it (already reported and cleaned up).
  bool walk() {
    const bool dropRepeats = form_.Check_RemoveDuplicates.value() == 1;
    const bool preview = form_.ChkPreview.value() == 1;
    if (perRowSchedule_) {
      scheduleColumn_.emplace(form_.cmbSchedulerDateTime.text());
      titleColumn_.emplace(form_.cmbSchedulerTitle.text());
    }

    for (; !rows_.done(); rows_.advance()) {
      const std::int32_t r = rows_.current();
      if (r % 5 == 0) {
        showProgress("Send SMS\r\nPlease wait - Processing Record No. " + std::to_string(r));
        if (cancelled()) return false;
      }

      const CellValue mobileValue = sheet_->value(mobile_->at(r));
      std::string number = CleanedNumber(mobileValue);
      // A repeat is the same cleaned number accepted earlier in this run, nothing looser.
      if (dropRepeats && accepted_.contains(number)) continue;
      if (!IsUsableNumber(mobileValue, number) || leftOut(r, number)) continue;

      for (const ColumnCells& column : columns_) {
        if (!calculated(column.at(r), WebStyleTitle(ctx_))) {
          leaveEarly();
          return false;
        }
      }
      compose(r);
      if (const auto bad = unencodableInRow()) {
        progress_.unload();
        box(UnsendableText(kWhatMessage, *bad, r), Buttons::OK, Icon::Information);
        leaveEarly();
        return false;
      }

      if (!numbers_.empty()) numbers_.push_back(',');
      numbers_.append(number);
      if (perRowSchedule_ && !scheduleRow(r)) return false;
      ++acceptedCount_;

      if (!longMessagesAllowed_ && IsLongMessage(message_) && !allowLongMessages(LongMessageQuestion(r))) {
        leaveEarly();
        return false;
      }

      if (IsBlank(message_)) {
        progress_.unload();
        box(EmptyMessageText(r), Buttons::OK, Icon::Information);
        leaveEarly();
        return false;
      }

      if (preview) addToPreview(message_, number);
      if (dropRepeats) accepted_.insert(std::move(number));
    }
    return true;
  }

  // The row's message (for the checks and the preview) and its cell-data record.
  void compose(std::int32_t r) {
    message_.assign(template_);
    rowUnencodable_.reset();
    for (std::size_t i = 0; i < names_.size(); ++i) {
      const std::string text = sheet_->text(columns_[i].at(r));
      if (!rowUnencodable_) {
        if (const auto bad = FindFirstUnencodable(text)) rowUnencodable_ = bad->codePoint;
      }
      ReplaceInPlace(message_, scratch_, tokens_[i], text);
      cellData_.addEntry(names_[i], text);
    }
    cellData_.endRecord();
  }

  // A character of the template or of a value put in for this row that Windows-1252 cannot carry.
  std::optional<char32_t> unencodableInRow() const {
    if (templateUnencodable_) return templateUnencodable_->codePoint;
    return rowUnencodable_;
  }

  // Column schedule of row r; false when the run ended here.
  bool scheduleRow(std::int32_t r) {
    const std::string& letters = scheduleColumn_->letters();
    const CellValue value = sheet_->value(scheduleColumn_->at(r));
    const bool dayFirst = form_.cmbDateTimeFormat.listIndex() == 0;
    const auto moment = ReadScheduleMoment(value, dayFirst ? DateOrder::DayFirst : DateOrder::MonthFirst);
    if (!moment) {
      box("Invalid Date at " + letters + std::to_string(r) + "\r\nPlease check...", Buttons::OK,
          Icon::Information);
      leaveEarly();
      return false;
    }
    if (*moment < form_.ScheduleBaseTime && !expiredDatesAllowed_) {
      const Answer a = box("Column " + letters +
                               " Contains Expired Date(s). If you continue the messages with expired dates "
                               "will be fired instantly.\r\n Do You Wish To Continue?",
                           Buttons::YesNo, Icon::Information,
                           dayFirst ? std::string(ui::kMessageTitle) : WebStyleTitle(ctx_));
      if (a != Answer::Yes) {
        markCancelled();
        box("Column " + letters + std::to_string(r) + " contains older date.", Buttons::OK,
            Icon::Information);
        leaveEarly();
        return false;
      }
      expiredDatesAllowed_ = true;
      ui_.setPointer(Pointer::Hourglass);
    }
    const std::string title = ValueToText(sheet_->value(titleColumn_->at(r)));
    if (const auto bad = FirstUnsendable(title)) {
      box(UnsendableText(kWhatSchedulerTitle, *bad, r), Buttons::OK, Icon::Information);
      leaveEarly();
      return false;
    }
    form_.ScheduleMinutes.push_back(',');
    form_.ScheduleMinutes.append(std::to_string(MinuteBoundaries(form_.ScheduleBaseTime, *moment)));
    form_.ScheduleTitle.push_back(kTitleSeparator);
    form_.ScheduleTitle.append(title);
    return true;
  }

  // ---- After the walk.
  bool afterWalk() {
    if (form_.ChkPreview.value() == 1) {
      if (acceptedCount_ >= 1) {
        ui_.setPointer(Pointer::Default);
        ctx_.state.PreviewConfirmed = false;
        ui_.showModal(ctx_.form<frmPreviewSMS>());
        if (!ctx_.state.PreviewConfirmed) {
          markCancelled();
          discardLists();
          progress_.unload();
          showSendForm();
          return false;
        }
        ui_.setPointer(Pointer::Hourglass);
      } else {
        markNothingToSend();
        box("There Is No Mobile Number In Specified Range.", Buttons::OK, Icon::Information);
        reportLeftOut();
        discardLists();
        progress_.unload();
        showSendForm();
        return false;
      }
    }
    discardPreview();

    if (numbers_.empty()) {
      markNothingToSend();
      box("0 SMS Messages Sent\nThere are no Mobilenumbers available in specified colum.", Buttons::OK,
          Icon::Information);
      reportLeftOut();
      finish();
      form_.cmbMobileNumbersCell.setFocus();
      return true;
    }

    const std::size_t numberCount = CountNumbers(numbers_);
    const std::string body = buildRequest(numberCount);
    showProgress("Please wait - Sending SMS...");
    if (cancelled()) return false;
    const std::string reply = post(
        BulkSendPage(scheduled_, numberCount, SmallSchedulePage::PerRecipientTimes), body, acceptedCount_);
    const std::string shown = BulkAnswerText(reply, acceptedCount_, scheduled_, ctx_.http());
    progress_.unload();
    box(shown, Buttons::OK, Icon::Information);
    reportLeftOut();
    finish();
    return true;
  }

  std::string buildRequest(std::size_t numberCount) {
    const bool large = IsLargeRequest(numberCount);
    const std::string message = UrlEncode(large ? EscapeAngleBrackets(template_) : template_);
    std::string cellData = cellData_.finish();
    const std::string& sender = form_.Combo_SenderID.text();

    BulkRequest request(numbers_.size() + message.size() + cellData.size() + 3 * sender.size() +
                        3 * form_.ScheduleTitle.size() + form_.ScheduleMinutes.size() + 512);
    request.mobileNumbers(numbers_);
    std::string().swap(numbers_);
    request.message(message).cellData(cellData);
    std::string().swap(cellData);
    request.user(ctx_.state.UserName);
    if (large) {
      request.plainPassword(ctx_.state.Password);
    } else {
      request.scrambledPassword(ctx_.state.Password, ctx_.clock().now(), ctx_.random());
    }
    request.senderName(UrlEncode(sender))
        .concatSms(longMessagesAllowed_)
        .typeOfService(form_.chkFlash.value() == 1)
        .deliveryReport(form_.Check_DR.value())
        .priority(form_.Check_Priority.value())
        .resellerDomain(ctx_.state.ResellerDomain);
    if (scheduled_) {
      request.schedulerName(UrlEncode(DropFirstIf(form_.ScheduleTitle, kTitleSeparator)))
          .scheduledAfterMinutes(DropFirstIf(form_.ScheduleMinutes, ','))
          .notifyMe(form_.Chk_notifyme.value());
    }
    return request.release();
  }

  // ---- Ways out.
  void showSendForm() { ui_.showModeless(form_); }

  void discardLists() {
    rows_.discard();
    discardPreview();
  }

  // A stop inside the walk, after its box (if any) was shown.
  void leaveEarly() {
    progress_.unload();
    ui_.setPointer(Pointer::Default);
    discardLists();
    showSendForm();
  }

  void finish() {
    rows_.discard();
    progress_.unload();
    ui_.setPointer(Pointer::Default);
    showSendForm();
  }

  void fail(const std::string& description) override {
    progress_.unload();
    showSendForm();
    ui_.setPointer(Pointer::Default);
    discardLists();
    failureBox(description);
  }

  // The grouped send's outcome, when "Advance Options" handed the run over.
  std::optional<SendOutcome> grouped_;
  bool perRowSchedule_ = false;
  RowSelection rows_;
  std::string template_;
  std::optional<UnencodableChar> templateUnencodable_;
  std::optional<ColumnCells> mobile_;
  std::optional<ColumnCells> scheduleColumn_;
  std::optional<ColumnCells> titleColumn_;
  std::vector<std::string> names_;
  std::vector<std::string> tokens_;
  std::vector<ColumnCells> columns_;

  std::int32_t acceptedCount_ = 0;
  std::string numbers_;
  std::unordered_set<std::string> accepted_;
  CellDataBuilder cellData_{CellDataBuilder::Encoding::EntryByEntry};
  std::string message_;
  std::string scratch_;
  std::optional<char32_t> rowUnencodable_;
  bool expiredDatesAllowed_ = false;
};

}  // namespace

SendOutcome RowWiseSend(frmSendSMS& form) {
  return RowWiseRun(form).run();
}

}  // namespace vlrs
