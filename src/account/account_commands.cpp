/*
 * Carries out the logout, credit balance and submission mode commands on the shared Context. The
 * two that ask the gateway follow one path: send the request, check the reply for its markers,
 * strip them, then show or save the rest. An unmarked reply gives an error box, and an exception
 * on the way ends in showError, so the callers need no handling of their own for either.
 */
#include "account/account_commands.h"

#include <string>
#include <string_view>

#include "account/frm_login.h"
#include "account/handler_error.h"
#include "base/text.h"
#include "gateway/pages.h"
#include "gateway/request_body.h"
#include "shell/context.h"
#include "shell/menu_state.h"
#include "shell/settings_keys.h"

namespace vlrs {

namespace {

constexpr std::string_view kBalanceOpen = "<ServerResponse_Balance>";
constexpr std::string_view kBalanceClose = "</ServerResponse_Balance>";
constexpr std::string_view kModesOpen = "<DOZ_Izazureduru>";
constexpr std::string_view kModesClose = "</DOZ_Izazureduru>";

// A marked reply counts when it begins with the opening marker or ends with the closing one; what it
// carries is the reply without either marker.
bool isMarked(std::string_view reply, std::string_view open, std::string_view close) {
  return reply.starts_with(open) || reply.ends_with(close);
}

// "<ServerResponse_Balance>250</ServerResponse_Balance>" becomes "250".
std::string withoutMarkers(std::string_view reply, std::string_view open, std::string_view close) {
  return ReplaceAll(ReplaceAll(reply, open, ""), close, "");
}

void showError(Context& ctx) {
  ctx.ui().critical(CurrentHandlerError().description);
}

}  // namespace

// The state is cleared before the listeners are told, so one that reads it already finds nobody
// logged in.
void Logout(Context& ctx) {
  GlobalState& s = ctx.state;
  s.UserName.clear();
  s.Password.clear();
  s.IsLoggedIn = false;
  ctx.notifyLogin(false);
  ctx.ui().messageBox("Logged out successfully", ui::Buttons::OK, ui::Icon::None, ui::kApplicationTitle);
}

void GetCreditsBalance(Context& ctx) {
  try {
    if (!ctx.state.IsLoggedIn) ctx.ui().showModal(ctx.form<frmLogin>());
    // Still not logged in after the form: the command ends without a message.
    if (!ctx.state.IsLoggedIn) return;

    // Told before the request, so the menu follows the login even when the balance cannot be
    // fetched.
    ctx.notifyLogin(true);
    RequestBody body;
    body.addCredentials(ctx).addResellerDomain(ctx.state.ResellerDomain);
    const HttpReply answer = ctx.http().post(kPageGetBalance, body.text());
    const std::string& reply = answer.body;
    if (!isMarked(reply, kBalanceOpen, kBalanceClose)) {
      ctx.ui().critical(
          NoReplyText("Error occured while retrieving SMS balance credits", answer.failedStatus));
      return;
    }
    ctx.ui().info("Your credit balance is " + withoutMarkers(reply, kBalanceOpen, kBalanceClose));
  } catch (...) {
    showError(ctx);
  }
}

void GetModeSubmissions(Context& ctx) {
  try {
    const HttpReply answer = ctx.http().get(ctx.state.BaseURL + std::string(kPathGetModes));
    const std::string& reply = answer.body;
    if (!isMarked(reply, kModesOpen, kModesClose)) {
      ctx.ui().critical(
          NoReplyText("Error occured while retrieving mode of submissions", answer.failedStatus));
      return;
    }
    // Saved only once the reply has passed the check, so a failed download leaves the earlier list
    // in place.
    ctx.settings().save(kSettingsApp, kSectionStartup, kKeyModes,
                        withoutMarkers(reply, kModesOpen, kModesClose));
    ctx.ui().info("Mode of submissions has been downloaded");
  } catch (...) {
    showError(ctx);
  }
}

}  // namespace vlrs
