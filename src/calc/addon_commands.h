#pragma once
#include <string_view>

namespace vlrs::calc {

// The protocol of the add-in's command addresses: "vnd.vlrs.addin:menu.Login".
inline constexpr std::string_view kProtocol = "vnd.vlrs.addin:";
inline constexpr std::string_view kMenuPrefix = "menu.";
inline constexpr std::string_view kToolbarPrefix = "bar.";
// The toolbar's node in Addons.xcu; LibreOffice names its resource after it.
inline constexpr std::string_view kToolbarNode = "vnd.vlrs.addin.toolbar";

// A command of the menu or the toolbar: its address key and the caption of the add-in's own button,
// which a dispatch clicks.
struct AddonCommand {
  std::string_view key;
  std::string_view caption;
  bool beginGroup = false;  // menu only: a group line above
};

// The menu, top down, as the add-in builds it.
inline constexpr AddonCommand kMenuCommands[] = {
    {"Login", "Login", false},
    {"SendSMS", "Send SMS", true},
    {"DeliveryReport", "Delivery Report", false},
    {"CreditsBalance", "Get Credits Balance", false},
    {"ModeSubmissions", "Get Mode Submissions", true},
    {"Scheduler", "Scheduler", false},
    {"FillMobile", "Fill Mobile Numbers", false},
    {"ProxySettings", "Proxy Settings", false},
    {"Demo", "Interactive Demo", true},
    {"Logout", "Logout", true},
};

// The toolbar, left to right, as the add-in builds it (its last button goes before the demo).
inline constexpr AddonCommand kToolbarCommands[] = {
    {"SendSMS", "Send SMS"},
    {"DeliveryReport", "Delivery Report"},
    {"CreditsBalance", "Get Credits Balance"},
    {"ProxySettings", "Proxy Settings"},
    {"FillMobile", "Fill Mobile Numbers"},
    {"Demo", "Interactive Demo"},
};

}  // namespace vlrs::calc
