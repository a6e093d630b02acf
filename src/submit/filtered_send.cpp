/*
 * Runs a filtered bulk send in two passes over a work record set. The walk goes through the
 * sheet's rows, checks the filled messages and stores the cell values as records; then the filter
 * and the do-not-send list narrow the records down, and one request is composed from what remains.
 * start() drives both: the formula is parsed before the cells are read, but bound only once its
 * fields have types taken from the walk's first row. A record's index links records_, recordRows_
 * and listed_.
 */
#include "submit/filtered_send.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/runtime_error.h"
#include "base/text.h"
#include "gateway/url_encode.h"
#include "shell/context.h"
#include "submit/bulk_request.h"
#include "submit/cell_data.h"
#include "submit/column_cells.h"
#include "submit/engine_run.h"
#include "submit/engine_texts.h"
#include "submit/filter_formula.h"
#include "submit/placeholders.h"
#include "submit/record_set.h"
#include "submit/row_selection.h"
#include "submit/text_replace.h"

namespace vlrs {

namespace {

using ui::Answer;
using ui::Buttons;
using ui::Icon;
using ui::Pointer;

// In a span this decides which rows are walked at all; in a list of rows, a false ends the walk at
// that row.
bool IsUsableMobile(const CellValue& v) {
  return !v.isEmpty() && IsNumericValue(v);
}

// A placeholder of the template: its name, its "#name#", its column and its field.
struct Placeholder {
  std::string name;
  std::string token;
  ColumnCells column;
  // Position in records_, looked up once so that the walk and compose() need no search by name for
  // each row.
  std::size_t field = 0;
};

// A column of the formula and its "FC_" field.
struct FilterColumn {
  ColumnCells column;
  std::size_t field = 0;
};

// Good for one run() only: columnNames_, placeholders_ and numbers_ are appended to and not reset
// at the start.
class FilteredRun final : EngineRun {
 public:
  FilteredRun(Context& ctx, const SendPlan& plan, SendDialog& dialog, std::string formula,
              const SendChecks& checks)
      : EngineRun(ctx, plan, dialog, checks), formula_(std::move(formula)) {}

  SendOutcome run() {
    return result(catchingFailures([this] { return start(); }));
  }

 private:
  // ---- Before the walk.
  bool start() {
    if (!loggedIn()) return false;
    // Only a Cancel pressed during this run counts.
    ctx_.state.CancelRequested = false;

    auto rows = ReadRowSelection(plan_);
    if (!rows) {
      dialog_.focusRows();
      box("Invalid format in row range of rows", Buttons::OK, Icon::Critical);
      return false;
    }
    rows_ = std::move(*rows);
    sheet_ = activeSheet();
    if (sheet_ == nullptr) return false;
    template_ = Trim(plan_.message);
    mobileLetters_ = Trim(plan_.settings.mobileColumn);
    if (mobileLetters_.empty()) {
      box("Invalid format at first row", Buttons::OK, Icon::Critical);
      return false;
    }
    scheduled_ = plan_.scheduled;
    // Both can refuse the run, so they come before the hourglass, the progress box and the first
    // cell read.
    if (!readFormula() || !oneMomentSettingsAreUsable()) return false;
    readDoNotSendList();

    dialog_.setPointer(Pointer::Hourglass);
    mobile_.emplace(mobileLetters_);
    records_.appendField(mobileLetters_, FieldType::VarChar, kMobileFieldSize);
    for (std::string& name : ScanNamedPlaceholders(template_)) {
      records_.appendField(name, FieldType::VarChar, kTextFieldSize);
      const std::size_t field = *records_.fieldIndex(name);
      std::string token = PlaceholderToken(name);
      placeholders_.push_back({name, std::move(token), ColumnCells(name), field});
    }
    // From the first placeholder on, a cell that cannot be read counts as empty.
    tolerant_ = !placeholders_.empty();

    openProgress();
    discardPreview();

    // The "FC_" fields take their types from the row where the walk starts, so a span first moves
    // on to its first usable number. With none in rows 2 and 3 of 2 to 9, rows_ stops at 4 and
    // appendFilterFields() reads row 4. If no row qualifies, rows_ is done and the walk adds no
    // record.
    if (rows_.isSpan()) {
      rows_.capAt(sheet_->rowCount());
      while (!rows_.done() && !IsUsableMobile(read(*mobile_, rows_.current()))) {
        showRecordNo(rows_.current());
        rows_.advance();
      }
    }
    if (!appendFilterFields()) return false;
    if (!walk()) return false;
    if (cancelled()) return false;
    return afterWalk();
  }

  // The formula as criteria, parsed; false after refusing it.
  bool readFormula() {
    // Filled before parsing, because label() searches these names. "#B# like 'Bas%'" is parsed as
    // "FC_B like 'Bas%'", while a problem text can still say "#B#".
    for (std::string& c : FormulaColumns(formula_)) columnNames_.push_back(std::move(c));
    const FilterParse parsed = ParseFilter(FormulaCriteria(formula_, columnNames_), label());
    if (!parsed.tree) {
      box(RefusalText(parsed.problem), Buttons::OK, Icon::Information);
      return false;
    }
    criteria_ = std::move(*parsed.tree);
    return true;
  }

  static std::string RefusalText(const std::string& problem) {
    return "The filter formula cannot be used: " + problem +
           ".\r\nPlease correct it with the Filter button; nothing has been sent.";
  }

  // "FC_B" is written "#B#" in the boxes, as the user wrote it.
  FieldLabel label() const {
    // The function keeps this and reads columnNames_ when called, so it must not outlive the run.
    // A field that starts with "FC_" but matches no formula column comes back unchanged.
    return [this](std::string_view field) {
      if (field.starts_with(kFilterFieldPrefix)) {
        const std::string_view column = field.substr(kFilterFieldPrefix.size());
        for (const std::string& c : columnNames_) {
          if (c == column) return "#" + c + "#";
        }
      }
      return std::string(field);
    };
  }

  // One "FC_" field per formula column, typed from its cell on the walk's first row, then the
  // formula checked against the fields; false after refusing it.
  bool appendFilterFields() {
    for (const std::string& name : columnNames_) {
      ColumnCells column(name);
      FieldType type = FieldType::VarChar;
      if (!rows_.done()) {
        // One cell decides the type for the whole column; without a row, VarChar stays. The second
        // argument tells whether this is the mobile column, so "b" in the formula matches "B" in
        // the settings.
        type = FilterColumnType(read(column, rows_.current()), EqualsIgnoreCaseAscii(name, mobileLetters_));
      }
      const std::string field = std::string(kFilterFieldPrefix) + name;
      records_.appendField(field, type, kTextFieldSize);
      filterColumns_.push_back({std::move(column), *records_.fieldIndex(field)});
    }
    // Binding needs the fields in place, so it follows the loop. Unlike in readFormula(), the
    // progress box is open by now and is closed before a refusal is shown.
    FilterBinding bound = BindFilter(criteria_, records_, label());
    if (!bound.filter) {
      dialog_.closeProgress();
      box(RefusalText(bound.problem), Buttons::OK, Icon::Information);
      return false;
    }
    filter_.emplace(std::move(*bound.filter));
    return true;
  }

  // ---- The walk; false when the run ended inside it (already reported and cleaned up).
  bool walk() {
    const std::size_t mobileField = *records_.fieldIndex(mobileLetters_);
    for (; !rows_.done(); rows_.advance()) {
      const std::int32_t r = rows_.current();
      showRecordNo(r);
      const CellValue mobileValue = read(*mobile_, r);
      // A span passes over such a row silently; a listed row goes on, to be reported below.
      if (rows_.isSpan() && !IsUsableMobile(mobileValue)) continue;

      // The cells are checked before addNew(), so ending the run here leaves no half-filled
      // record.
      for (const Placeholder& p : placeholders_) {
        if (!calculatedAt(p.column, r)) return false;
      }
      for (const FilterColumn& c : filterColumns_) {
        if (!calculatedAt(c.column, r)) return false;
      }
      records_.addNew();
      message_.assign(template_);
      std::optional<char32_t> bad;
      for (const Placeholder& p : placeholders_) {
        const CellValue v = read(p.column, r);
        const std::string text = ValueToText(v);
        // The first bad character is kept, cell values coming before the template's own text. It
        // is acted on only after the mobile number is checked, so an unusable number is reported
        // first.
        if (!bad) bad = FirstUnsendable(text);
        ReplaceInPlace(message_, scratch_, p.token, text);
        records_.set(p.field, v);
      }
      for (const FilterColumn& c : filterColumns_) records_.set(c.field, read(c.column, r));

      if (!IsUsableMobile(mobileValue)) {
        // Only a listed row gets here. It has no number, so it is not kept.
        records_.cancelNew();
        const std::string text = "Invalid mobile number in column of " + mobileLetters_ + std::to_string(r);
        // A placeholder in the template decides how this ends. With rows 3, 7 and 9 listed and no
        // number in row 7, a template with placeholders stops the whole run; one without keeps the
        // record of row 3, never reaches row 9 and goes on to the filter.
        if (tolerant_) {
          dialog_.closeProgress();
          box(text, Buttons::OK, Icon::Critical);
          discardPreview();
          return false;
        }
        box(text, Buttons::OK, Icon::Critical);
        dialog_.setPointer(Pointer::Hourglass);
        break;
      }
      records_.set(mobileField, mobileValue);
      // Added only after the cancelNew() branch, so recordRows_[rec] stays the sheet row of record
      // rec.
      recordRows_.push_back(r);

      // These checks come before the filter is set, so a message can stop the run even if its row
      // would not have matched the formula.
      if (!bad) bad = FirstUnsendable(message_);
      if (bad) return refuse(UnsendableText(kWhatMessage, *bad, r));
      if (!longMessagesAllowed_ && IsLongMessage(message_) && !allowLongMessages(LongMessageQuestion(r))) {
        dialog_.closeProgress();
        discardPreview();
        return false;
      }
      if (IsBlank(message_)) return refuse(EmptyMessageText(r));
    }
    return true;
  }

  // As read() does, a cell that cannot be addressed counts as empty once tolerated.
  bool calculatedAt(const ColumnCells& column, std::int32_t r) {
    std::optional<CellAddress> cell;
    try {
      cell = column.at(r);
    } catch (const RuntimeError&) {
      if (!tolerant_) throw;
      return true;
    }
    // Outside the try: a RuntimeError raised here is passed on even when tolerant_ is set.
    return calculated(*cell);
  }

  // A cell's value; once the template has a placeholder, one that cannot be read is empty.
  CellValue read(const ColumnCells& column, std::int32_t r) const {
    // A RuntimeError from here leaves start() and ends up in catchingFailures() in run().
    if (!tolerant_) return sheet_->value(column.at(r));
    try {
      return sheet_->value(column.at(r));
    } catch (const RuntimeError&) {
      return {};
    }
  }

  // ---- After the walk.
  bool afterWalk() {
    if (records_.size() > 0) records_.setFilter(*filter_);
    // With 10 matching records, 2 of them listed, the user is asked about 8. leaveOutListed()
    // marks records without changing the filter, so it does not matter which operand is evaluated
    // first.
    const std::size_t count = records_.recordCount() - leaveOutListed();
    if (count == 0) {
      dialog_.closeProgress();
      markNothingToSend();
      box(" 0 Records Selected !!!", Buttons::OK, Icon::Information);
      reportLeftOut();
      return true;
    }
    const std::string question =
        std::to_string(count) + (scheduled_ ? " records has been filtered. Do you want to Set Scheduler?"
                                            : " records has been filtered. Do you want to SMS?");
    if (box(question, Buttons::OKCancel, Icon::None) != Answer::OK) {
      markCancelled();
      dialog_.closeProgress();
      return true;
    }
    dialog_.setPointer(Pointer::Hourglass);

    // Empties records_, recordRows_ and listed_, so nothing after this may go back to the records.
    const std::int64_t sent = compose();
    if (plan_.settings.preview && sent > 0) {
      dialog_.setPointer(Pointer::Default);
      if (!dialog_.confirmPreview()) {
        markCancelled();
        discardPreview();
        dialog_.closeProgress();
        return true;
      }
      dialog_.setPointer(Pointer::Hourglass);
    }
    discardPreview();
    const std::string cellData = cellData_.finish();

    // Possible even with a count above zero: leaveOutListed() does not take off records with an
    // empty number field, but compose() skips them.
    if (numbers_.empty()) {
      markNothingToSend();
      box("0 SMS Messages Sent", Buttons::OK, Icon::Information);
      reportLeftOut();
    } else {
      showProgress("Please wait - Sending SMS...");
      // The last check for a Cancel before the request is posted.
      if (cancelled()) return false;
      const std::size_t numberCount = CountNumbers(numbers_);
      const std::string body = buildRequest(cellData);
      const HttpReply reply =
          post(BulkSendPage(scheduled_, numberCount, SmallSchedulePage::SingleTime), body, sent);
      const std::string shown = BulkAnswerText(reply, sent, false);
      dialog_.closeProgress();
      box(shown, Buttons::OK, Icon::Information);
      reportLeftOut();
    }
    dialog_.closeProgress();
    dialog_.setPointer(Pointer::Default);
    return true;
  }

  // Marks the selected records whose number is on the do-not-send list; gives how many.
  std::size_t leaveOutListed() {
    const std::size_t mobileField = *records_.fieldIndex(mobileLetters_);
    // Sized for all records, not just the selected ones, because rec is an index into the full
    // set.
    listed_.assign(records_.size(), false);
    std::size_t count = 0;
    for (const std::size_t rec : records_.selected()) {
      const std::string number = FieldText(records_.value(rec, mobileField));
      if (number.empty() || !leftOut(recordRows_[rec], number)) continue;
      listed_[rec] = true;
      ++count;
    }
    return count;
  }

  // Messages, numbers and cell data of the selected records; the number of recipients. A record
  // whose number did not fit its field has nobody to go to and is left out.
  std::int64_t compose() {
    const bool preview = plan_.settings.preview;
    const std::size_t mobileField = *records_.fieldIndex(mobileLetters_);
    std::int64_t sent = 0;
    for (const std::size_t rec : records_.selected()) {
      const std::string number = FieldText(records_.value(rec, mobileField));
      // Skipping before anything is appended keeps numbers_ and cellData_ in step: the nth number
      // belongs to the nth cell data record.
      if (number.empty() || listed_[rec]) continue;
      // The text filled here serves the preview alone. The request carries template_ with its
      // tokens still in it, and the values travel in cellData_.
      message_.assign(template_);
      for (const Placeholder& p : placeholders_) {
        const std::string text = FieldText(records_.value(rec, p.field));
        ReplaceInPlace(message_, scratch_, p.token, text);
        cellData_.addEntry(p.name, text);
      }
      // Called for a template without placeholders too, so each number still has its record.
      cellData_.endRecord();
      if (!numbers_.empty()) numbers_.push_back(',');
      numbers_.append(number);
      if (preview) addToPreview(message_, number);
      ++sent;
    }
    records_ = RecordSet();
    // Swapping with an empty vector gives the memory back before the request is built; clear()
    // would keep the capacity.
    std::vector<std::int32_t>().swap(recordRows_);
    std::vector<bool>().swap(listed_);
    return sent;
  }

  std::string buildRequest(const std::string& cellData) {
    const std::string message = UrlEncode(template_);
    const std::string field = UrlEncode(cellData);
    const std::string& sender = plan_.senderId;
    const std::string& title = plan_.settings.schedulerName;
    // The title is counted three times because percent-encoding can turn one byte into three
    // characters; message and field are already encoded and count as they are.
    BulkRequest request(numbers_.size() + message.size() + field.size() + sender.size() + 3 * title.size() +
                        scheduleMinutes_.size() + 512);
    request.mobileNumbers(numbers_)
        .message(message)
        .cellData(field)
        .user(ctx_.state.UserName)
        .scrambledPassword(ctx_.state.Password, ctx_.clock().now(), ctx_.random())
        .senderName(sender)
        .concatSms(longMessagesAllowed_)
        .typeOfService(plan_.settings.flash)
        .resellerDomain(ctx_.state.ResellerDomain);
    // The same flag picks the page in afterWalk(), so page and schedule fields must keep following
    // it together.
    if (scheduled_) request.schedulerName(UrlEncode(title)).scheduledAfterMinutes(scheduleMinutes_);
    return request.release();
  }

  std::string formula_;

  // Set in start() once the placeholders are known; read(), calculatedAt() and the handling of an
  // unusable listed number depend on it.
  bool tolerant_ = false;
  RowSelection rows_;
  std::string template_;
  std::string mobileLetters_;
  std::optional<ColumnCells> mobile_;
  std::vector<Placeholder> placeholders_;
  // In the order written, repeats included, so filterColumns_ gets one entry per mention.
  std::vector<std::string> columnNames_;
  std::vector<FilterColumn> filterColumns_;
  FilterNode criteria_;
  // Empty until appendFilterFields() has bound criteria_; afterWalk() dereferences it without a
  // check.
  std::optional<RecordFilter> filter_;
  RecordSet records_;
  std::vector<std::int32_t> recordRows_;  // the row of each record
  std::vector<bool> listed_;              // by record: on the do-not-send list

  std::string message_;
  // Working buffer for ReplaceInPlace(), kept between rows like message_ so that its memory can be
  // reused.
  std::string scratch_;
  std::string numbers_;
  // Plain, as buildRequest() URL-encodes the finished string as a whole.
  CellDataBuilder cellData_{CellDataBuilder::Encoding::Plain};
};

}  // namespace

SendOutcome FilteredSend(Context& ctx, const SendPlan& plan, SendDialog& dialog, const std::string& formula,
                         const SendChecks& checks) {
  return FilteredRun(ctx, plan, dialog, formula, checks).run();
}

}  // namespace vlrs
