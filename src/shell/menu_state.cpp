/*
 * Enables and disables menu buttons to match the login state, skipping null ones.
 */
#include "shell/menu_state.h"

namespace vlrs {

namespace {

void enable(CommandBarButton* item, bool enabled) {
  if (item != nullptr) item->setEnabled(enabled);
}

}  // namespace

void ApplyLoggedInMenuState(const AddinMenuItems& items) {
  enable(items.SendSMS, true);
  enable(items.DR, true);
  enable(items.GetModes, true);
  enable(items.GetBal, true);
  enable(items.Login, false);
  enable(items.Logout, true);
}

// Touches two items only, so the four others that a login enables stay enabled after a logout.
void ApplyLoggedOutMenuState(const AddinMenuItems& items) {
  enable(items.Login, true);
  enable(items.Logout, false);
}

}  // namespace vlrs
