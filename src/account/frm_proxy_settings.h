#pragma once
#include <array>

#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class Context;

// How the gateway is reached: the system's proxy configuration, directly, or through a named proxy
// with its own credentials. OK changes the state's proxy fields and saves them at once.
class frmProxySettings : public ui::Form {
 public:
  // The list items, in the order of ProxyType 0, 1 and 3.
  static constexpr const char* kSystemProxyItem = "Proxy config from registry";
  static constexpr const char* kDirectItem = "Directly connect to the Internet";
  static constexpr const char* kNamedProxyItem = "Use proxy list";

  explicit frmProxySettings(Context& ctx);

  ui::Frame Frame1;
  std::array<ui::Label, 5> lblHeading;  // "Proxy Type :", "Host :", "Port :", "User Name :", "Password :"
  ui::ComboBox cboProxyType;
  ui::TextBox txtHostName;
  ui::TextBox txtPort;
  ui::TextBox txtUserName;
  ui::TextBox txtPassword;
  ui::Frame Frame2;
  ui::Button cmdOk;
  ui::Button cmdCancel;

  void cboProxyType_Click();
  void cmdOk_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
  void Form_KeyPress(int& keyAscii) override;

 private:
  Context& ctx_;
};

}  // namespace vlrs
