/*
 * Runs one send in which every accepted row adds its number and an encoded cell-data record, and a
 * single bulk post carries them all. start() does the checks that need no row, then hides the form
 * and calls walk(), which fills the number list, the cell data and any per-row schedule.
 * afterWalk() then settles the preview and the case without numbers, builds the body and posts it.
 * The lists must keep the same row order, so a row is skipped only before anything of it is
 * appended. Cancel is polled at chosen points, and the exits inside the walk clean up before they
 * return false.
 */
#include "submit/row_wise_send.h"

#include <algorithm>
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
#include "shell/context.h"
#include "submit/bulk_request.h"
#include "submit/cell_data.h"
#include "submit/column_cells.h"
#include "submit/composed_rows.h"
#include "submit/engine_run.h"
#include "submit/engine_texts.h"
#include "submit/grouped_send.h"
#include "submit/placeholders.h"
#include "submit/row_compose.h"
#include "submit/row_selection.h"
#include "submit/schedule_moment.h"

namespace vlrs {

namespace {

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::Pointer;

constexpr char kTitleSeparator = '\x7F';  // between the per-row scheduler titles

// For lists built with a separator before each item: ",10,25" becomes "10,25". Only one character
// goes, so an empty first title keeps its place in the list.
std::string DropFirstIf(std::string text, char c) {
  if (!text.empty() && text.front() == c) text.erase(0, 1);
  return text;
}

// One run of the row-wise send. Every way out after the send form was hidden unloads the progress
// window, restores the default pointer and shows the send form again.
class RowWiseRun final : EngineRun {
 public:
  RowWiseRun(Context& ctx, const SendPlan& plan, SendDialog& dialog, const SendChecks& checks)
      : EngineRun(ctx, plan, dialog, checks) {}

  // A grouped send's outcome is returned as it came. For a row-wise run the schedule gathered so
  // far is added, even when the run stopped early.
  SendOutcome run() {
    const bool completed = catchingFailures([this] { return start(); });
    if (grouped_) return *grouped_;
    SendOutcome outcome = result(completed);
    if (perRowSchedule_) outcome.perRowSchedule = SendOutcome::Schedule{scheduleMinutes_, scheduleTitle_};
    return outcome;
  }

 private:
  // ---- Start of a run.
  bool start() {
    // A press left over from before this run would otherwise end it at the first poll.
    ctx_.state.CancelRequested = false;
    if (!loggedIn()) return false;
    if (plan_.settings.grouped) {
      grouped_ = SendGroupedSMS(ctx_, plan_, dialog_, checks_);
      return grouped_->completed;
    }

    scheduled_ = plan_.scheduled;
    perRowSchedule_ = scheduled_ && plan_.dynamicSchedule;
    // scheduleRow() appends to this text, so nothing may stand in front of the first row's
    // minutes.
    if (perRowSchedule_) scheduleMinutes_.clear();

    // The refusals from here to fieldsAreSendable() come before the progress window opens and the
    // form is hidden, so a plain return leaves nothing to undo.
    if (!selectRows()) return false;
    sheet_ = activeSheet();
    if (sheet_ == nullptr) return false;

    template_ = Trim(plan_.message);
    const std::string mobileColumn = Trim(plan_.settings.mobileColumn);
    if (mobileColumn.empty()) {
      box("Invalid format at first row", Buttons::OK, Icon::Critical, WebStyleTitle(ctx_));
      return false;
    }
    mobile_.emplace(mobileColumn);
    if (!fieldsAreSendable()) return false;
    readDoNotSendList();

    dialog_.setPointer(Pointer::Hourglass);
    dialog_.showProgress("Please wait - Selecting Columns...");
    dialog_.pumpEvents();

    std::vector<RowComposer::Placeholder> placeholders;
    for (std::string& name : ScanPlaceholders(template_)) {
      // The token and the column are made from the name before it is moved into the placeholder.
      std::string token = PlaceholderToken(name);
      ColumnCells column(name);
      placeholders.push_back({std::move(name), std::move(token), std::move(column)});
    }
    composer_.emplace(template_, std::move(placeholders), *mobile_);
    // Scanned once for the run, but reported only at the first row that reaches the check in
    // walk(), so a run without usable rows is not stopped by it.
    templateUnencodable_ = FindFirstUnencodable(template_);

    dialog_.setProgressCancelVisible(true);
    showProgress("Please wait - sending SMS messages");

    // Rows 2 to 5000 on a sheet of 300 become 2 to 300; a list keeps its rows as given.
    rows_.capAt(sheet_->rowCount());
    dialog_.hideForm();
    discardPreview();
    if (!walk()) return false;
    // A Cancel press after the last row that polls it still stops the run.
    if (cancelled()) return false;
    dialog_.setProgressCancelVisible(false);
    // The composed rows inside walk() work with this composer, so it may go only after walk() has
    // returned.
    composer_.reset();
    return afterWalk();
  }

  bool selectRows() {
    auto rows = ReadRowSelection(plan_);
    if (!rows) {
      dialog_.focusRows();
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
    if (const auto bad = FirstUnsendable(plan_.senderId)) {
      // Per-row titles are not known yet; scheduleRow() checks each one as it is read.
      refusal = UnsendableText(kWhatSenderId, *bad);
    } else if (scheduled_ && !perRowSchedule_) {
      if (const auto badTitle = FirstUnsendable(scheduleTitle_)) {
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
    // Without a pending press nothing changes, so this can be polled anywhere. With one, the form
    // comes back and the rows are dropped before the base class ends the run.
    if (!ctx_.state.CancelRequested) return false;
    showSendForm();
    rows_.discard();
    return EngineRun::cancelled();
  }

  // ---- The row walk; false when the run ended inside it (already reported and cleaned up).
  bool walk() {
    const bool dropRepeats = plan_.settings.removeDuplicates;
    const bool preview = plan_.settings.preview;
    if (perRowSchedule_) {
      scheduleColumn_.emplace(plan_.settings.scheduleMomentColumn);
      titleColumn_.emplace(plan_.settings.scheduleTitleColumn);
    }

    const std::size_t rowCount = rows_.remaining();
    // A sheet that does not allow reads from other threads gets no workers, whatever the row
    // count.
    const int workers = sheet_->readsFromOtherThreads() ? ComposedRows::WorkersFor(rowCount) : 0;
    ComposedRows composed(*sheet_, *composer_, rows_, workers);
    for (; !rows_.done(); rows_.advance()) {
      const std::int32_t r = rows_.current();
      // This goes by the row number, not by a count of rows: rows 2 to 9 update the text and poll
      // Cancel only at 5. A selection without a multiple of 5 is never polled here and relies on
      // the check after walk().
      if (r % 5 == 0) {
        showProgress("Send SMS\r\nPlease wait - Processing Record No. " + std::to_string(r));
        if (cancelled()) return false;
      }

      // Called exactly once per visited row, also for one that is then skipped, so that the
      // composed row stays in step with r.
      ComposedRow& row = composed.next();
      // A repeat is the same cleaned number accepted earlier in this run, nothing looser.
      if (dropRepeats && accepted_.contains(row.number)) continue;
      // A number that is left out does not enter accepted_, so a later row with the same number
      // reaches leftOut() again.
      if (!row.usable || leftOut(r, row.number)) continue;

      // The message and cell data are needed only from here on, for rows that were not skipped.
      composed.complete(row);
      if (row.uncalculatedColumn) {
        const auto& placeholder = composer_->placeholders()[*row.uncalculatedColumn];
        if (!calculated(placeholder.column.at(r), WebStyleTitle(ctx_))) {
          leaveEarly();
          return false;
        }
      }
      // Swapping hands the previous message's buffer back to the row, so its room can be used
      // again.
      message_.swap(row.message);
      cellData_.addEncodedRecord(row.cellData);
      if (const auto bad = unencodableInRow(row)) {
        dialog_.closeProgress();
        box(UnsendableText(kWhatMessage, *bad, r), Buttons::OK, Icon::Information);
        leaveEarly();
        return false;
      }

      addNumber(row.number);
      // scheduleRow() has already shown its box and cleaned up when it returns false.
      if (perRowSchedule_ && !scheduleRow(r)) return false;
      ++acceptedCount_;

      // Once longMessagesAllowed_ is set, later rows are not asked about; the same flag goes into
      // the request as concatSms.
      if (!longMessagesAllowed_ && IsLongMessage(message_) && !allowLongMessages(LongMessageQuestion(r))) {
        leaveEarly();
        return false;
      }

      // A template made only of placeholders can come out blank where the cells are empty. That
      // ends the whole run, not just the row.
      if (IsBlank(message_)) {
        dialog_.closeProgress();
        box(EmptyMessageText(r), Buttons::OK, Icon::Information);
        leaveEarly();
        return false;
      }

      if (preview) addToPreview(message_, row.number);
      // Done last, because the move takes the text out of row.number, which addNumber() and the
      // preview still read.
      if (dropRepeats) accepted_.insert(std::move(row.number));
    }
    return true;
  }

  // The number list grows in 1 MB pieces, which move into the body one by one.
  void addNumber(std::string_view number) {
    // Counted as the items of the whole list between its commas would be.
    const bool first = numberCount_ == 0;
    // The comma goes in front of a number whenever one was counted before. A new piece therefore
    // starts with it, and the pieces joined end to end form the whole list.
    if (!first) numbers_.push_back(',');
    numbers_.append(number);
    numberBytes_ += number.size() + (first ? 0 : 1);
    // A cell may hold several numbers: a later row with "111,222" has one comma, so it adds 2 here
    // and 8 to numberBytes_.
    numberCount_ += first ? CountNumbers(number)
                          : static_cast<std::size_t>(std::count(number.begin(), number.end(), ',')) + 1;
    // A piece is closed only after the append that reaches 1 MB, so its last number can run past
    // the limit; the extra sixteenth reserved below leaves room for that.
    if (numbers_.size() >= kNumberPieceBytes) {
      numberPieces_.push_back(std::move(numbers_));
      numbers_ = std::string();
      // The next piece gets its room once, so it is never copied as it grows.
      numbers_.reserve(kNumberPieceBytes + kNumberPieceBytes / 16);
    }
  }

  // A character of the template or of a value put in for this row that Windows-1252 cannot carry.
  std::optional<char32_t> unencodableInRow(const ComposedRow& row) const {
    // The template's character comes first, so a row's own one is named only when the template has
    // none.
    if (templateUnencodable_) return templateUnencodable_->codePoint;
    return row.unencodable;
  }

  // Column schedule of row r; false when the run ended here.
  bool scheduleRow(std::int32_t r) {
    const std::string& letters = scheduleColumn_->letters();
    const CellValue value = sheet_->value(scheduleColumn_->at(r));
    const bool dayFirst = plan_.settings.dayFirst;
    const auto moment = ReadScheduleMoment(value, dayFirst ? DateOrder::DayFirst : DateOrder::MonthFirst);
    if (!moment) {
      box("Invalid Date at " + letters + std::to_string(r) + "\r\nPlease check...", Buttons::OK,
          Icon::Information);
      leaveEarly();
      return false;
    }
    // A moment equal to scheduleBase does not count as expired. One Yes covers all later rows; any
    // other answer marks the run cancelled and names the cell.
    if (*moment < plan_.scheduleBase && !expiredDatesAllowed_) {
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
      dialog_.setPointer(Pointer::Hourglass);
    }
    const std::string title = ValueToText(sheet_->value(titleColumn_->at(r)));
    if (const auto bad = FirstUnsendable(title)) {
      box(UnsendableText(kWhatSchedulerTitle, *bad, r), Buttons::OK, Icon::Information);
      leaveEarly();
      return false;
    }
    // Both lists grow only after the row's date and title have passed. An empty title still adds
    // its separator, so minutes and titles stay matched by position.
    scheduleMinutes_.push_back(',');
    scheduleMinutes_.append(std::to_string(MinuteBoundaries(plan_.scheduleBase, *moment)));
    scheduleTitle_.push_back(kTitleSeparator);
    scheduleTitle_.append(title);
    return true;
  }

  // ---- After the walk.
  bool afterWalk() {
    if (plan_.settings.preview) {
      // With a preview, a run without accepted rows ends here as false; without one, it reaches
      // the zero-count branch below and returns true.
      if (acceptedCount_ >= 1) {
        dialog_.setPointer(Pointer::Default);
        if (!dialog_.confirmPreview()) {
          markCancelled();
          discardLists();
          dialog_.closeProgress();
          showSendForm();
          return false;
        }
        dialog_.setPointer(Pointer::Hourglass);
      } else {
        markNothingToSend();
        box("There Is No Mobile Number In Specified Range.", Buttons::OK, Icon::Information);
        reportLeftOut();
        discardLists();
        dialog_.closeProgress();
        showSendForm();
        return false;
      }
    }
    discardPreview();

    if (numberCount_ == 0) {
      markNothingToSend();
      box("0 SMS Messages Sent\nThere are no Mobilenumbers available in specified colum.", Buttons::OK,
          Icon::Information);
      reportLeftOut();
      finish();
      // Focus is set after finish() has shown the form again.
      dialog_.focusMobileColumn();
      return true;
    }

    // This counts numbers while acceptedCount_ counts rows, and they differ when a cell holds
    // several. The numbers decide the page and the request form, the rows go into the answer text.
    const std::size_t numberCount = numberCount_;
    const std::string body = buildRequest(numberCount);
    showProgress("Please wait - Sending SMS...");
    // The last poll in this method before the post; the body is already built and is simply
    // dropped.
    if (cancelled()) return false;
    const HttpReply reply = post(BulkSendPage(scheduled_, numberCount, SmallSchedulePage::PerRecipientTimes),
                                 body, acceptedCount_);
    const std::string shown = BulkAnswerText(reply, acceptedCount_, scheduled_);
    dialog_.closeProgress();
    box(shown, Buttons::OK, Icon::Information);
    reportLeftOut();
    finish();
    return true;
  }

  // Can run only once per run, since it moves the number list out and finishes the cell data.
  std::string buildRequest(std::size_t numberCount) {
    const bool large = IsLargeRequest(numberCount);
    // The template is sent, not message_: the rows' texts travel in the cell data, and message_
    // serves the checks and the preview. Brackets are escaped before the URL encoding, which would
    // otherwise have replaced them already.
    const std::string message = UrlEncode(large ? EscapeAngleBrackets(template_) : template_);
    // The field moves into the body piece by piece: it is never held twice.
    const std::size_t cellDataBytes = cellData_.size();
    std::vector<std::string> cellData = cellData_.finishInPieces();
    const std::string& sender = plan_.senderId;

    // Room for the whole body up front. URL encoding turns a byte into at most three characters,
    // as in %20, hence the factor 3 for the sender and title; the message and cell data are
    // already encoded.
    BulkRequest request(numberBytes_ + message.size() + cellDataBytes + 3 * sender.size() +
                        3 * scheduleTitle_.size() + scheduleMinutes_.size() + 512);
    // The piece still being filled goes last, which keeps the numbers in row order.
    numberPieces_.push_back(std::move(numbers_));
    request.mobileNumbers(numberPieces_);
    request.message(message).cellData(cellData);
    request.user(ctx_.state.UserName);
    if (large) {
      request.plainPassword(ctx_.state.Password);
    } else {
      request.scrambledPassword(ctx_.state.Password, ctx_.clock().now(), ctx_.random());
    }
    request.senderName(UrlEncode(sender))
        .concatSms(longMessagesAllowed_)
        .typeOfService(plan_.settings.flash)
        .deliveryReport(plan_.settings.deliveryReport)
        .priority(plan_.settings.priority)
        .resellerDomain(ctx_.state.ResellerDomain);
    if (scheduled_) {
      request.schedulerName(UrlEncode(DropFirstIf(scheduleTitle_, kTitleSeparator)))
          .scheduledAfterMinutes(DropFirstIf(scheduleMinutes_, ','))
          .notifyMe(plan_.settings.notifyMe);
    }
    return request.release();
  }

  // ---- Ways out.
  void showSendForm() { dialog_.showForm(); }

  void discardLists() {
    rows_.discard();
    discardPreview();
  }

  // A stop inside the walk, after its box (if any) was shown.
  void leaveEarly() {
    dialog_.closeProgress();
    dialog_.setPointer(Pointer::Default);
    discardLists();
    showSendForm();
  }

  void finish() {
    rows_.discard();
    dialog_.closeProgress();
    dialog_.setPointer(Pointer::Default);
    showSendForm();
  }

  // The form is back and the lists are dropped before the failure box appears.
  void fail(const std::string& description) override {
    dialog_.closeProgress();
    showSendForm();
    dialog_.setPointer(Pointer::Default);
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
  // This and the title column are set only for a per-row schedule; scheduleRow() uses both without
  // checking.
  std::optional<ColumnCells> scheduleColumn_;
  std::optional<ColumnCells> titleColumn_;
  std::optional<RowComposer> composer_;

  std::int32_t acceptedCount_ = 0;
  static constexpr std::size_t kNumberPieceBytes = std::size_t{1} << 20;
  std::vector<std::string> numberPieces_;  // the list before numbers_
  std::string numbers_;
  // Length of the whole list with its commas, including pieces already closed.
  std::size_t numberBytes_ = 0;
  std::size_t numberCount_ = 0;
  // Stays empty unless repeats are to be dropped.
  std::unordered_set<std::string> accepted_;
  CellDataBuilder cellData_{CellDataBuilder::Encoding::EntryByEntry};
  std::string message_;
  bool expiredDatesAllowed_ = false;
};

}  // namespace

// The run object lives for this one call, so its lists and given permissions never reach the next
// send.
SendOutcome RowWiseSend(Context& ctx, const SendPlan& plan, SendDialog& dialog, const SendChecks& checks) {
  return RowWiseRun(ctx, plan, dialog, checks).run();
}

}  // namespace vlrs
