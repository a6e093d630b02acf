#include "submit/grouped_send.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/number_text.h"
#include "base/text.h"
#include "gateway/url_encode.h"
#include "shell/context.h"
#include "submit/bulk_request.h"
#include "submit/cell_data.h"
#include "submit/column_cells.h"
#include "submit/engine_run.h"
#include "submit/engine_texts.h"
#include "submit/placeholders.h"
#include "submit/remove_empty_field.h"
#include "submit/row_selection.h"
#include "submit/text_replace.h"

namespace vlrs {

namespace {

using ui::Buttons;
using ui::Icon;
using ui::Pointer;

// The gateway fills this template with each recipient's value of A: the whole group message.
constexpr std::string_view kGroupTemplate = "#A#";
constexpr std::string_view kGroupColumn = "A";
constexpr std::string_view kLineBreak = "\r\n";
// A number list shorter than this sends nothing.
constexpr std::size_t kShortestNumberList = 5;

struct Group {
  std::string number;  // the first row's mobile value, with its line feed
  std::string message;
};

// The group being built: its key, its number, its lines so far, and header and footer as the last
// row filled them.
struct OpenGroup {
  std::string key;
  std::string number;
  std::string lines;
  std::string header;
  std::string footer;
  std::int32_t lastRow = 0;
};

std::string WithoutNulAndDel(std::string text) {
  std::erase(text, '\0');
  std::erase(text, '\x7F');
  return text;
}

class GroupedRun final : EngineRun {
 public:
  GroupedRun(Context& ctx, const SendPlan& plan, SendDialog& dialog, const SendChecks& checks)
      : EngineRun(ctx, plan, dialog, checks) {}

  SendOutcome run() { return result(walkAndSend()); }

 private:
  bool walkAndSend() {
    const std::int32_t first = WholeNumber(plan_.startRow);
    std::int32_t last = WholeNumber(plan_.endRow);
    scheduled_ = plan_.scheduled;
    if (!oneMomentSettingsAreUsable()) return false;
    sheet_ = activeSheet();
    if (sheet_ == nullptr) return false;
    readDoNotSendList();

    for (std::string& name :
         ScanNamedPlaceholders(plan_.message + plan_.settings.header + plan_.settings.footer)) {
      tokens_.push_back(PlaceholderToken(name));
      columns_.emplace_back(std::move(name));
    }
    groupColumn_.emplace(Trim(plan_.settings.groupColumn));
    mobileColumn_.emplace(Trim(plan_.settings.mobileColumn));

    openProgress();
    dialog_.setPointer(Pointer::Hourglass);
    discardPreview();

    // Rows past the sheet hold nothing.
    last = std::min(last, sheet_->rowCount());
    for (std::int32_t k = first; k <= last; ++k) {
      if (!walkRow(k)) return false;
    }
    if (group_ && !closeGroup()) return false;
    if (cancelled()) return false;
    return afterWalk();
  }

  // One row of the walk; false when the run ended here.
  //  - A row whose group cell or mobile cell is empty is passed over and splits no group.
  //  - Any other row whose group value differs from the open group's ends that group.
  //  - A row with a blank group value or a number that does not read as a number is passed over.
  //  - Every other row adds its line to the open group, or opens a group with its number.
  bool walkRow(std::int32_t k) {
    if (!calculated(groupColumn_->at(k))) return false;
    for (const ColumnCells& column : columns_) {
      if (!calculated(column.at(k))) return false;
    }
    const CellValue groupValue = sheet_->value(groupColumn_->at(k));
    const CellValue mobileValue = sheet_->value(mobileColumn_->at(k));
    if (groupValue.isEmpty() || mobileValue.isEmpty()) {
      showRecordNo(k);
      return true;
    }
    std::string key = ValueToText(groupValue);
    if (group_ && key != group_->key && !closeGroup()) return false;
    std::string number = ValueToText(mobileValue);
    if (IsBlank(key) || !IsNumeric(number) || leftOut(k, number)) {
      showRecordNo(k);
      return true;
    }
    if (!group_) {
      group_.emplace();
      group_->key = std::move(key);
      group_->number = std::move(number);
      group_->number.push_back('\n');
    }
    return addLine(k);
  }

  // Row k's line, and header and footer as row k fills them.
  bool addLine(std::int32_t k) {
    header_ = plan_.settings.header;
    footer_ = plan_.settings.footer;
    line_ = plan_.message;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const CellAddress cell = columns_[i].at(k);
      if (!sheet_->value(cell).isEmpty()) {
        const std::string text = sheet_->text(cell);
        ReplaceInPlace(header_, scratch_, tokens_[i], text);
        ReplaceInPlace(footer_, scratch_, tokens_[i], text);
        ReplaceInPlace(line_, scratch_, tokens_[i], text);
      } else {
        // Line by line: the word taken with an empty field is always one of this row's.
        header_ = RemoveEmptyField(header_, tokens_[i]);
        footer_ = RemoveEmptyField(footer_, tokens_[i]);
        line_ = RemoveEmptyField(line_, tokens_[i]);
      }
    }
    if (const auto bad = FirstUnsendable(line_)) return refuse(UnsendableText(kWhatMessage, *bad, k));
    if (!group_->lines.empty()) group_->lines.append(kLineBreak);
    group_->lines.append(line_);
    group_->header.swap(header_);
    group_->footer.swap(footer_);
    group_->lastRow = k;
    return true;
  }

  // The open group becomes a message; false when the run ended here.
  bool closeGroup() {
    OpenGroup g = std::move(*group_);
    group_.reset();
    for (const std::string* part : {&g.header, &g.footer}) {
      if (const auto bad = FirstUnsendable(*part)) {
        return refuse(UnsendableText(kWhatMessage, *bad, g.lastRow));
      }
    }
    std::string message;
    message.reserve(g.header.size() + g.lines.size() + g.footer.size() + 4);
    if (!g.header.empty()) {
      message.append(g.header);
      message.append(kLineBreak);
    }
    message.append(g.lines);
    if (!g.footer.empty()) {
      message.append(kLineBreak);
      message.append(g.footer);
    }

    if (plan_.settings.preview) addToPreview(message, g.number);

    const bool ask = !longMessagesAllowed_ && IsLongMessage(message);
    groups_.push_back({std::move(g.number), std::move(message)});
    if (ask && !allowLongMessages(kGroupLongMessageQuestion)) {
      dialog_.closeProgress();
      discardPreview();
      return false;
    }
    return true;
  }

  bool afterWalk() {
    if (plan_.settings.preview) {
      if (groups_.empty()) {
        markNothingToSend();
        box("There Is No Mobile Number In Specified Range.", Buttons::OK, Icon::Information);
        reportLeftOut();
        discardPreview();
        dialog_.closeProgress();
        return true;
      }
      dialog_.setPointer(Pointer::Default);
      if (!dialog_.confirmPreview()) {
        markCancelled();
        dialog_.closeProgress();
        discardPreview();
        return true;
      }
      dialog_.setPointer(Pointer::Hourglass);
    }
    discardPreview();
    showProgress("Please wait - Processing Mobile Numbers.");

    CellDataBuilder cellData(CellDataBuilder::Encoding::Plain);
    std::string numbers;
    for (Group& g : groups_) {
      cellData.addEntry(kGroupColumn, WithoutNulAndDel(std::move(g.message)));
      cellData.endRecord();
      if (!numbers.empty()) numbers.push_back(',');
      numbers.append(g.number);
    }
    const std::size_t groupCount = groups_.size();
    groups_ = {};
    const std::string field = UrlEncode(cellData.finish());

    showProgress("Please wait - Sending SMS's");
    if (numbers.size() < kShortestNumberList) {
      markNothingToSend();
      box(" 0 Messeges Sent!!!\n\nThere are no mobile numbers in specified range of records.", Buttons::OK,
          Icon::Information);
      reportLeftOut();
      dialog_.closeProgress();
      dialog_.setPointer(Pointer::Default);
      return true;
    }
    if (cancelled()) return false;

    const std::string& sender = plan_.senderId;
    BulkRequest request(numbers.size() + field.size() + sender.size() +
                        3 * plan_.settings.schedulerName.size() + scheduleMinutes_.size() + 512);
    request.mobileNumbers(numbers)
        .message(UrlEncode(kGroupTemplate))
        .cellData(field)
        .user(ctx_.state.UserName)
        .scrambledPassword(ctx_.state.Password, ctx_.clock().now(), ctx_.random())
        .senderName(sender)
        .typeOfService(plan_.settings.flash)
        .resellerDomain(ctx_.state.ResellerDomain);
    if (scheduled_) {
      request.schedulerName(UrlEncode(plan_.settings.schedulerName)).scheduledAfterMinutes(scheduleMinutes_);
    }
    const std::size_t numberCount = CountNumbers(numbers);
    const HttpReply reply = post(BulkSendPage(scheduled_, numberCount, SmallSchedulePage::SingleTime),
                                 request.release(), static_cast<std::int64_t>(groupCount));
    const std::string shown = BulkAnswerText(reply, static_cast<std::int64_t>(groupCount), false);
    dialog_.closeProgress();
    box(shown, Buttons::OK, Icon::Information);
    reportLeftOut();
    return true;
  }

  std::vector<std::string> tokens_;
  std::vector<ColumnCells> columns_;
  std::optional<ColumnCells> groupColumn_;
  std::optional<ColumnCells> mobileColumn_;

  std::optional<OpenGroup> group_;
  std::vector<Group> groups_;
  std::string header_;
  std::string footer_;
  std::string line_;
  std::string scratch_;
};

}  // namespace

SendOutcome SendGroupedSMS(Context& ctx, const SendPlan& plan, SendDialog& dialog, const SendChecks& checks) {
  return GroupedRun(ctx, plan, dialog, checks).run();
}

}  // namespace vlrs
