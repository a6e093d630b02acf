#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "base/column_letters.h"
#include "base/runtime_error.h"
#include "ports/http_client.h"
#include "send/send_dialog.h"
#include "send/send_outcome.h"
#include "send/send_plan.h"
#include "submit/do_not_send_check.h"
#include "submit/send_checks.h"
#include "ui/ui_port.h"

namespace vlrs {

class Context;
class Sheet;

// What a run of every send engine holds (the plan, the dialog with its boxes and progress window, the
// context, the active sheet) and the steps the engines take the same way. Each engine derives its run from it
// and keeps only what it does differently.
class EngineRun {
 protected:
  EngineRun(Context& ctx, const SendPlan& plan, SendDialog& dialog, const SendChecks& checks);
  ~EngineRun() = default;
  EngineRun(const EngineRun&) = delete;
  EngineRun& operator=(const EngineRun&) = delete;

  // start() with its failures caught: a RuntimeError or any other exception ends the run through
  // fail() with its description, and the run counts as failed.
  template <class Start>
  bool catchingFailures(Start start) {
    try {
      return start();
    } catch (const RuntimeError& e) {
      fail(e.description());
    } catch (const std::exception& e) {
      fail(e.what());
    }
    return false;
  }

  // The failure's box, after the progress window is gone and the preview lists dropped.
  virtual void fail(const std::string& description);
  // The failure's box as every engine shows it; the outcome becomes Failed.
  void failureBox(const std::string& description);

  // What the run gives back: its outcome so far with the engine's result flag.
  SendOutcome result(bool completed) {
    outcome_.completed = completed;
    return outcome_;
  }
  // Posts the one submission of the run; its reply text and the count of numbers go to the outcome.
  // When the resend check has a question and the user says No, nothing is posted and the run is
  // cancelled with the "not sent again" reply.
  HttpReply post(std::string_view page, const std::string& body, std::int64_t accepted);
  // The run ends on the user's word (a No, Cancel, the preview closed) or with nobody to send to.
  void markCancelled() { outcome_.kind = SendOutcome::Kind::Cancelled; }
  void markNothingToSend() { outcome_.kind = SendOutcome::Kind::NothingToSend; }

  // A Cancel press on the progress window stops the run before anything is posted.
  virtual bool cancelled();

  // Shows the login form when nobody is logged in; false when still nobody is.
  bool loggedIn();

  // The active sheet of the host's workbook; null without one.
  Sheet* activeSheet() const;

  // Opens the progress window on its first text and gives the host time to draw it.
  void openProgress();
  void showProgress(std::string_view text);
  void showRecordNo(std::int32_t r);

  // Every box of a run; the last one is the outcome's box.
  ui::Answer box(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                 std::string_view title = ui::kMessageTitle);

  // For the sends that schedule one moment for all: a per-row schedule, a sender ID or a title the
  // gateway cannot take is refused before anything runs.
  bool oneMomentSettingsAreUsable();

  // Asks whether messages may go as long SMS; once allowed, the run asks no more. False on a no.
  bool allowLongMessages(std::string_view question);

  // A stop inside the walk: the progress window goes, the box tells why, the preview lists are
  // dropped. Always false, for returning.
  bool refuse(std::string_view text);

  // The do-not-send list, read once before the walk; throws RuntimeError when it cannot be read.
  void readDoNotSendList();
  // True when row r's number is on the list: the row is left out like one without a usable number.
  bool leftOut(std::int32_t r, std::string_view number) { return doNotSend_.leavesOut(r, number); }
  // After the send's own box: when rows were left out, a box with their count, and the front end
  // told which.
  void reportLeftOut();

  // A cell a placeholder, group or filter reads must not hold a formula the workbook never
  // calculated: sending it empty would be a failure shown as success. False after the critical box
  // naming the cell, with the preview lists dropped, before anything is posted.
  bool calculated(const CellAddress& a, std::string_view title = ui::kMessageTitle);

  void addToPreview(const std::string& message, const std::string& number);
  void discardPreview();

  const SendPlan& plan_;
  SendDialog& dialog_;
  Context& ctx_;
  const SendChecks& checks_;
  Sheet* sheet_ = nullptr;
  bool scheduled_ = false;
  bool longMessagesAllowed_ = false;
  SendOutcome outcome_;
  DoNotSendCheck doNotSend_;
  // The schedule as sent: the plan's, or a per-row schedule built row by row.
  std::string scheduleMinutes_;
  std::string scheduleTitle_;
};

}  // namespace vlrs
