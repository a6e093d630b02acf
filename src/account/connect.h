#pragma once
#include <memory>
#include <optional>

#include "account/addin_forms.h"
#include "host/command_bars.h"
#include "shell/menu_state.h"

namespace vlrs {

class Application;
class Context;

// The add-in object: on connection it prepares the state, builds the toolbar and the menu on the
// host's command bars, and from then on turns every click into a command. The command bars and the
// Context must outlive it; a click that arrives after it is gone does nothing.
class Connect {
 public:
  Connect(Context& ctx, CommandBars& commandBars, AddinForms forms = {});
  Connect(const Connect&) = delete;
  Connect& operator=(const Connect&) = delete;
  ~Connect();

  // The forms of the later layers; register them before the first click.
  AddinForms& forms() { return forms_; }

  // The host connects the add-in. Any error shows its description in a plain box and ends the entry;
  // what was built until then stays.
  void AddinInstance_OnConnection(Application& application);
  // Removes nothing: the toolbar and the menu are temporary and go with the host.
  void AddinInstance_OnDisconnection();
  // Loads the proxy settings into the state.
  void GetProxySettings();

  // Menu items.
  void mobjDOZ_IzazureduruMenuBarButLogin_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButSendSMS_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButDR_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButGetBal_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButGetModes_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButScheduler_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButUpdateMobile_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButProxySettings_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButDemo_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruMenuBarButLogout_Click(CommandBarButton& Ctrl, bool& CancelDefault);

  // Toolbar buttons: each runs the menu item's handler.
  void mObjDOZ_IzazureduruComBarButSendSMS_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mObjDOZ_IzazureduruComBarButDR_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruComBarButGetBal_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruComBarButProxySettings_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruComBarButDemo_Click(CommandBarButton& Ctrl, bool& CancelDefault);
  void mobjDOZ_IzazureduruComBarButUpdateMobile_Click(CommandBarButton& Ctrl, bool& CancelDefault);

 private:
  using Handler = void (Connect::*)(CommandBarButton&, bool&);

  void buildToolbar();
  void removeOldMenu();
  void buildMenu();
  void bind(CommandBarButton& button, Handler handler);
  // True when the application that connected the add-in has an active workbook.
  bool hasActiveWorkbook() const;
  // The workbook check of Send SMS and Delivery Report; false (after the message) when there is none.
  bool checkWorkbook();
  // Shows the login form when nobody is logged in; true when someone is logged in afterwards.
  bool ensureLoggedIn();

  Context& ctx_;
  CommandBars& commandBars_;
  AddinForms forms_;
  Application* oApp = nullptr;
  // Lives as long as this object; click handlers hold it weakly.
  std::shared_ptr<Connect*> self_;
  // The menu items a login switches, and the Context's listener that switches them.
  MenuState menuState_;
  std::optional<int> loginListener_;

  CommandBar* toolbar_ = nullptr;
  CommandBarPopup* menu_ = nullptr;

  CommandBarButton* mObjDOZ_IzazureduruComBarButSendSMS = nullptr;
  CommandBarButton* mObjDOZ_IzazureduruComBarButDR = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruComBarButGetBal = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruComBarButProxySettings = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruComBarButDemo = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruComBarButUpdateMobile = nullptr;

  CommandBarButton* mobjDOZ_IzazureduruMenuBarButLogin = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButSendSMS = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButDR = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButGetBal = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButGetModes = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButScheduler = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButUpdateMobile = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButProxySettings = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButDemo = nullptr;
  CommandBarButton* mobjDOZ_IzazureduruMenuBarButLogout = nullptr;
};

}  // namespace vlrs
