/*
 * Carries the steps the send engines share: checking settings and login, driving the progress
 * window, asking and refusing through boxes, and posting. An engine's run calls them in its own
 * order, and what they do is recorded in outcome_, which result() hands back. Steps that can stop
 * the run tell the caller so by their return value. A refusal in mid-walk also closes the progress
 * window and empties the preview lists, which are kept in the context's state rather than in the
 * run.
 */
#include "submit/engine_run.h"

#include <optional>

#include "formkit/uncalculated_formula.h"
#include "gateway/journaling_http_client.h"
#include "shell/context.h"
#include "submit/engine_box.h"
#include "submit/engine_texts.h"

namespace vlrs {

namespace {

constexpr int kStartYields = 100;

}  // namespace

EngineRun::EngineRun(Context& ctx, const SendPlan& plan, SendDialog& dialog, const SendChecks& checks)
    : plan_(plan),
      dialog_(dialog),
      ctx_(ctx),
      checks_(checks),
      scheduleMinutes_(plan.scheduleMinutes),
      scheduleTitle_(plan.scheduleTitle) {}

void EngineRun::fail(const std::string& description) {
  dialog_.closeProgress();
  dialog_.setPointer(ui::Pointer::Default);
  discardPreview();
  failureBox(description);
}

void EngineRun::failureBox(const std::string& description) {
  outcome_.kind = SendOutcome::Kind::Failed;
  outcome_.box = description;
  dialog_.messageBox(description, ui::Buttons::OK, ui::Icon::Information, ui::kMessageTitle);
}

HttpReply EngineRun::post(std::string_view page, const std::string& body, std::int64_t accepted) {
  if (ResendCheck* check = checks_.resend) {
    if (const auto question = check->resendQuestion(page, body)) {
      // box() switches to the default pointer, so the one shown before the question is put back
      // whichever answer comes.
      const ui::Pointer before = dialog_.pointer();
      const bool again = box(*question, ui::Buttons::YesNo, ui::Icon::Information) == ui::Answer::Yes;
      dialog_.setPointer(before);
      if (!again) {
        markCancelled();
        // The caller gets a reply either way; here its text is kNotSentAgainReply and the outcome
        // is Cancelled, so outcome_.kind tells this reply from the gateway's.
        outcome_.gatewayReply = std::string(kNotSentAgainReply);
        return HttpReply(outcome_.gatewayReply);
      }
    }
  }
  outcome_.kind = SendOutcome::Kind::Posted;
  // This is the caller's count, not a figure read from the gateway's reply.
  outcome_.accepted = static_cast<std::int32_t>(accepted);
  HttpReply reply = ctx_.http().post(page, body);
  outcome_.gatewayReply = reply.body;
  return reply;
}

bool EngineRun::cancelled() {
  if (!ctx_.state.CancelRequested) return false;
  markCancelled();
  dialog_.setPointer(ui::Pointer::Default);
  discardPreview();
  dialog_.closeProgress();
  return true;
}

bool EngineRun::loggedIn() {
  if (!ctx_.state.IsLoggedIn) {
    if (!dialog_.logIn()) return false;
  }
  return true;
}

Sheet* EngineRun::activeSheet() const {
  return dialog_.activeSheet();
}

void EngineRun::openProgress() {
  dialog_.showProgress("Please wait - sending SMS messages");
  for (int i = 0; i < kStartYields; ++i) dialog_.pumpEvents();
}

void EngineRun::showProgress(std::string_view text) {
  dialog_.setProgressText(text);
  dialog_.pumpEvents();
}

void EngineRun::showRecordNo(std::int32_t r) {
  showProgress("Please wait - Processing Record No. " + std::to_string(r));
}

ui::Answer EngineRun::box(std::string_view text, ui::Buttons buttons, ui::Icon icon, std::string_view title) {
  outcome_.box = std::string(text);
  return EngineBox(dialog_, text, buttons, icon, title);
}

// The checks form one chain, so only the first refusal is shown: the per-row schedule, then the
// sender ID, then the title. The title matters only when the send is scheduled.
bool EngineRun::oneMomentSettingsAreUsable() {
  std::optional<std::string> refusal;
  if (scheduled_ && plan_.dynamicSchedule) {
    refusal = std::string(kOneMomentScheduleOnlyText);
  } else if (const auto bad = FirstUnsendable(plan_.senderId)) {
    refusal = UnsendableText(kWhatSenderId, *bad);
  } else if (scheduled_) {
    if (const auto badTitle = FirstUnsendable(plan_.settings.schedulerName)) {
      refusal = UnsendableText(kWhatSchedulerTitle, *badTitle);
    }
  }
  if (!refusal) return true;
  box(*refusal, ui::Buttons::OK, ui::Icon::Information);
  return false;
}

bool EngineRun::allowLongMessages(std::string_view question) {
  if (box(question, ui::Buttons::OKCancel, ui::Icon::None) != ui::Answer::OK) {
    markCancelled();
    return false;
  }
  longMessagesAllowed_ = true;
  // The question's box left the default pointer; the work goes on under the hourglass.
  dialog_.setPointer(ui::Pointer::Hourglass);
  return true;
}

bool EngineRun::calculated(const CellAddress& a, std::string_view title) {
  // With no sheet there is no cell to doubt, so the answer is true.
  if (sheet_ == nullptr || !sheet_->holdsUncalculatedFormula(a)) return true;
  dialog_.closeProgress();
  dialog_.setPointer(ui::Pointer::Default);
  box(UncalculatedFormulaText(a), ui::Buttons::OK, ui::Icon::Critical, title);
  discardPreview();
  return false;
}

// Sets outcome_.box through box() but leaves outcome_.kind as it was.
bool EngineRun::refuse(std::string_view text) {
  dialog_.closeProgress();
  box(text, ui::Buttons::OK, ui::Icon::Information);
  discardPreview();
  return false;
}

void EngineRun::readDoNotSendList() {
  doNotSend_ = DoNotSendCheck::Read(checks_.doNotSend.get());
}

void EngineRun::reportLeftOut() {
  const std::vector<LeftOutRow>& rows = doNotSend_.leftOut();
  if (rows.empty()) return;
  box(LeftOutText(rows.size()), ui::Buttons::OK, ui::Icon::Information);
  const DoNotSendSource* source = checks_.doNotSend.get();
  // The box comes first, and the callback gets the rows in the order leavesOut() recorded them.
  if (source != nullptr && source->onLeftOut) source->onLeftOut(rows);
}

void EngineRun::addToPreview(const std::string& message, const std::string& number) {
  auto& messages = ctx_.state.PreviewMessages;
  auto& numbers = ctx_.state.PreviewNumbers;
  // Both lists begin with an empty entry at index 0, so the first message and its number sit at
  // index 1 and the two stay in step.
  if (messages.empty()) messages.emplace_back();
  if (numbers.empty()) numbers.emplace_back();
  messages.push_back(message);
  numbers.push_back(number);
}

void EngineRun::discardPreview() {
  ctx_.state.PreviewMessages.clear();
  ctx_.state.PreviewNumbers.clear();
}

}  // namespace vlrs
