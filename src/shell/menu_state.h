#pragma once
#include "host/command_bars.h"

namespace vlrs {

// The items of the add-in menu that a login or a logout switches.
struct AddinMenuItems {
  CommandBarButton* Login = nullptr;
  CommandBarButton* SendSMS = nullptr;
  CommandBarButton* DR = nullptr;
  CommandBarButton* GetBal = nullptr;
  CommandBarButton* GetModes = nullptr;
  CommandBarButton* Logout = nullptr;
  bool operator==(const AddinMenuItems&) const = default;
};

// Logged in: Send SMS, Delivery Report, Get Mode Submissions, Get Credits Balance and Logout enabled,
// Login disabled. Logged out: Login enabled, Logout disabled. Other items keep their state; missing
// items are skipped.
void ApplyLoggedInMenuState(const AddinMenuItems& items);
void ApplyLoggedOutMenuState(const AddinMenuItems& items);

// The add-in menu's items that a login switches. A login can start from many places (the commands,
// the send and delivery-report forms, their engines); each tells the Context (notifyLogin), and the
// add-in, listening there once it has built the menu, switches the items.
class MenuState {
 public:
  MenuState() = default;
  explicit MenuState(const AddinMenuItems& items) : items_(items) {}

  const AddinMenuItems& items() const { return items_; }
  void applyLoggedIn() const { ApplyLoggedInMenuState(items_); }
  void applyLoggedOut() const { ApplyLoggedOutMenuState(items_); }

 private:
  AddinMenuItems items_;
};

}  // namespace vlrs
