/*
 * Shows or changes the proxy settings by driving their form from a modal handler, which must be
 * registered before the menu click that opens the form. Without a type the handler prints the
 * current settings and cancels; with one it chooses the type, fills in the fields of a named proxy
 * and clicks OK. It reports back through two captured locals, which the code after the click turns
 * into an exit status or an error.
 */
#include <array>
#include <string>

#include "account/frm_proxy_settings.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/form_driver.h"
#include "cli/password_source.h"

namespace vlrs::cli {

namespace {

// Positions in the form's type list, so these must match the order in which the form fills it.
constexpr int kSystemIndex = 0;
constexpr int kDirectIndex = 1;
constexpr int kNamedIndex = 2;

// Every text other than "system" and "direct" gives the named entry, so the type has to be checked
// beforehand.
int TypeIndex(const std::string& type) {
  if (type == "system") return kSystemIndex;
  if (type == "direct") return kDirectIndex;
  return kNamedIndex;
}

// What the form shows; the password only as whether there is one.
void PrintSettings(ConsoleUi& ui, frmProxySettings& form) {
  const int selected = form.cboProxyType.listIndex();
  ui.say("Connection: " +
         (selected >= 0 ? form.cboProxyType.item(selected) : std::string("(none selected)")));
  // The remaining fields belong to a named proxy; a negative index, for no selection, stops here
  // too.
  if (selected != kNamedIndex) return;
  ui.say("Host: " + form.txtHostName.text());
  ui.say("Port: " + form.txtPort.text());
  ui.say("User name: " + form.txtUserName.text());
  ui.say(std::string("Password: ") + (form.txtPassword.text().empty() ? "(none)" : "(set)"));
}

}  // namespace

int RunProxy(const Invocation& inv, const SessionSetup& setup) {
  const ProxyOptions& p = inv.proxy;
  // An absent type compares unequal to "named", so merely showing the settings asks for no
  // password.
  const std::string password = p.type == "named" ? ProxyPassword(p, setup.terminal) : std::string();
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  ConsoleUi& ui = session.ui();

  bool saved = false;
  std::optional<CliError> refusal;
  ui.onModal("frmProxySettings", [&](ui::Form& f) {
    auto& form = dynamic_cast<frmProxySettings&>(f);
    if (!p.type) {
      PrintSettings(ui, form);
      form.cmdCancel.click();
      return;
    }
    try {
      FormDriver driver(ui);
      driver.choose(form.cboProxyType, form.cboProxyType.item(TypeIndex(*p.type)), "--type");
      if (*p.type == "named") {
        driver.type(form.txtHostName, p.host.value_or(""), "--host");
        driver.type(form.txtPort, p.port.value_or(""), "--port");
        driver.type(form.txtUserName, p.user.value_or(""), "--proxy-user");
        driver.type(form.txtPassword, password, "the proxy password");
      }
      form.cmdOk.click();
      // OK unloads the form once the settings are saved; a refusal leaves it open with its message.
      saved = !form.isLoaded();
    } catch (const CliError& e) {
      // Kept until the click has returned: the form is cancelled first, and the error is thrown
      // again outside the handler.
      refusal = e;
      form.cmdCancel.click();
    }
  });
  session.clickMenu("Proxy Settings");
  if (refusal) throw *refusal;
  if (!p.type) return kExitSuccess;
  // Also taken if the handler never ran, since the flag starts as false.
  if (!saved) return kExitRefused;
  ui.say("Proxy settings saved: " + std::string(*p.type == "system"   ? frmProxySettings::kSystemProxyItem
                                                : *p.type == "direct" ? frmProxySettings::kDirectItem
                                                                      : frmProxySettings::kNamedProxyItem));
  return kExitSuccess;
}

}  // namespace vlrs::cli
