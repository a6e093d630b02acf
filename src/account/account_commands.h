#pragma once

namespace vlrs {

class Context;

// The account commands of the add-in menu. Each reports its own outcome and errors in a message box.

// Forgets the credentials (no request), switches the menu to its logged-out state and confirms.
void Logout(Context& ctx);

// Shows the login form when nobody is logged in; once logged in, asks the gateway for the credit
// balance and shows it.
void GetCreditsBalance(Context& ctx);

// Downloads the list of submission modes and keeps it in the settings for the delivery-report form.
// Needs no login.
void GetModeSubmissions(Context& ctx);

}  // namespace vlrs
