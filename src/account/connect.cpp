/*
 * Connects the add-in to its host: connection fills the shared state, then builds a toolbar and a
 * menu from tables that pair each button with a handler. A click reaches its handler through bind;
 * the handler makes its checks for a workbook or a login and then opens a form through AddinForms
 * or the Context, or runs an account command. Toolbar clicks pass on to the matching menu
 * handlers, so each command has its logic in one place. Logins come back through a Context
 * listener, which switches the menu items.
 */
#include "account/connect.h"

#include <string_view>

#include "account/account_commands.h"
#include "account/frm_login.h"
#include "account/frm_proxy_settings.h"
#include "account/handler_error.h"
#include "account/proxy_settings.h"
#include "shell/context.h"
#include "shell/frm_add_in.h"
#include "shell/gateway_address.h"
#include "shell/settings_keys.h"

namespace vlrs {

namespace {

constexpr std::string_view kOldMenuCaption = "&DOZ_Izazureduru";
constexpr std::string_view kNoWorkbookText = "Work book does not exit. Please check";
constexpr bool kTemporary = true;

}  // namespace

// self_ owns a small block holding the address of this object, not the object itself. As that
// address must stay right, the class cannot be copied.
Connect::Connect(Context& ctx, CommandBars& commandBars, AddinForms forms)
    : ctx_(ctx),
      commandBars_(commandBars),
      forms_(std::move(forms)),
      self_(std::make_shared<Connect*>(this)) {}

// The two kinds of callback end differently. Click handlers hold self_ weakly and go dead when it
// is destroyed, while the login listener captures this directly and has to be removed by hand.
Connect::~Connect() {
  // A login after this must not reach menu items that nobody keeps in step any more.
  if (loginListener_) ctx_.removeLoginListener(*loginListener_);
}

// --- connection -------------------------------------------------------------------------------------

void Connect::AddinInstance_OnConnection(Application& application) {
  // The order matters: the toolbar and the menu take their names from ResellerDomain, so the state
  // comes first. oApp is set only after the settings steps; if one of them throws on the first
  // connection, it stays null and nothing is built.
  try {
    GlobalState& s = ctx_.state;
    s.GatewayHost = ctx_.constants().gatewayHost;
    s.ResellerDomain = ctx_.constants().resellerDomain;
    GetProxySettings();
    ApplyGatewayAddress(ctx_);
    SeedModesList(ctx_.settings());
    oApp = &application;
    buildToolbar();
    // Runs before buildMenu, so the popup it finds can never be the one about to be added.
    removeOldMenu();
    buildMenu();
  } catch (...) {
    ctx_.ui().messageBox(CurrentHandlerError().description, ui::Buttons::OK, ui::Icon::None,
                         ui::kApplicationTitle);
  }
}

void Connect::AddinInstance_OnDisconnection() {}

void Connect::GetProxySettings() {
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument.
  vlrs::GetProxySettings(ctx_);
}

void Connect::bind(CommandBarButton& button, Handler handler) {
  // The handler must not hold a shared_ptr, which would keep the block alive after the object and
  // let a late click call through a dangling address.
  std::weak_ptr<Connect*> self = self_;
  button.setOnClick([self, handler](CommandBarButton& ctrl, bool& cancelDefault) {
    if (auto alive = self.lock()) ((*alive)->*handler)(ctrl, cancelDefault);
  });
}

void Connect::buildToolbar() {
  // One row describes one button. The pointers to members let a single loop fill the right field
  // and pick the right picture.
  struct ToolbarButton {
    CommandBarButton* Connect::*field;
    int before;
    std::string_view caption;
    ui::Picture frmAddIn::*face;
    Handler handler;
  };
  // Inserted in this order; the last one goes before Interactive Demo.
  const ToolbarButton buttons[] = {
      {&Connect::mObjDOZ_IzazureduruComBarButSendSMS, 1, "Send SMS", &frmAddIn::picSendSMS,
       &Connect::mObjDOZ_IzazureduruComBarButSendSMS_Click},
      {&Connect::mObjDOZ_IzazureduruComBarButDR, 2, "Delivery Report", &frmAddIn::picDeliverRep,
       &Connect::mObjDOZ_IzazureduruComBarButDR_Click},
      {&Connect::mobjDOZ_IzazureduruComBarButGetBal, 3, "Get Credits Balance", &frmAddIn::picBuySMS,
       &Connect::mobjDOZ_IzazureduruComBarButGetBal_Click},
      {&Connect::mobjDOZ_IzazureduruComBarButProxySettings, 4, "Proxy Settings", &frmAddIn::picSettings,
       &Connect::mobjDOZ_IzazureduruComBarButProxySettings_Click},
      {&Connect::mobjDOZ_IzazureduruComBarButDemo, 5, "Interactive Demo", &frmAddIn::picDemo,
       &Connect::mobjDOZ_IzazureduruComBarButDemo_Click},
      {&Connect::mobjDOZ_IzazureduruComBarButUpdateMobile, 5, "Fill Mobile Numbers", &frmAddIn::picFillMNO,
       &Connect::mobjDOZ_IzazureduruComBarButUpdateMobile_Click},
  };

  CommandBar& bar = commandBars_.add(ctx_.state.ResellerDomain, BarPosition::Top, kTemporary);
  toolbar_ = &bar;
  for (const ToolbarButton& b : buttons) {
    // Positions count from 1. The first five rows are appended in turn; the sixth also asks for 5
    // and pushes Interactive Demo to 6, so Fill Mobile Numbers stands between Proxy Settings and
    // Interactive Demo.
    CommandBarButton& button = bar.addButton(b.before, kTemporary);
    this->*b.field = &button;
    bind(button, b.handler);
  }
  bar.setVisible(true);

  frmAddIn& pictures = ctx_.form<frmAddIn>();
  // A second pass over the same rows, relying on the first having set every field.
  for (const ToolbarButton& b : buttons) {
    CommandBarButton& button = *(this->*b.field);
    button.setFaceId(kPlainFaceId);
    button.setCaption(b.caption);
    button.setStyle(ButtonStyle::IconAndCaption);
    // The face travels over the clipboard, which the next copy overwrites, so each picture must be
    // pasted before the loop moves on. This also replaces what the user had there.
    ctx_.ui().setClipboardPicture((pictures.*b.face).image());
    button.pasteFace();
    button.setVisible(true);
  }
}

void Connect::removeOldMenu() {
  CommandBar& menuBar = commandBars_.worksheetMenuBar();
  CommandBarControl* old = menuBar.findControl(ControlType::Popup, kCustomControlId);
  // The id alone does not decide: a popup with another caption is left alone.
  if (old != nullptr && old->caption() == kOldMenuCaption) old->deleteControl();
}

void Connect::buildMenu() {
  CommandBar& menuBar = commandBars_.worksheetMenuBar();
  // The count is taken before the popup exists, so with ten controls on the bar the position
  // passed is 10, not 11.
  CommandBarPopup& menu = menuBar.addPopup(menuBar.controlCount(), kTemporary);
  menu_ = &menu;
  menu.setCaption(ctx_.state.ResellerDomain);
  menu.setVisible(true);

  // Unlike the toolbar rows these carry no position, as every item is inserted at 1. Only Logout
  // starts disabled, matching a start with nobody logged in.
  struct MenuItem {
    CommandBarButton* Connect::*field;
    std::string_view caption;
    bool enabled;
    bool beginGroup;
    Handler handler;
  };
  // Each goes to the top, so the menu reads bottom up here.
  const MenuItem items[] = {
      {&Connect::mobjDOZ_IzazureduruMenuBarButLogout, "Logout", false, true,
       &Connect::mobjDOZ_IzazureduruMenuBarButLogout_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButDemo, "Interactive Demo", true, true,
       &Connect::mobjDOZ_IzazureduruMenuBarButDemo_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButProxySettings, "Proxy Settings", true, false,
       &Connect::mobjDOZ_IzazureduruMenuBarButProxySettings_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButUpdateMobile, "Fill Mobile Numbers", true, false,
       &Connect::mobjDOZ_IzazureduruMenuBarButUpdateMobile_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButScheduler, "Scheduler", true, false,
       &Connect::mobjDOZ_IzazureduruMenuBarButScheduler_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButGetModes, "Get Mode Submissions", true, true,
       &Connect::mobjDOZ_IzazureduruMenuBarButGetModes_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButGetBal, "Get Credits Balance", true, false,
       &Connect::mobjDOZ_IzazureduruMenuBarButGetBal_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButDR, "Delivery Report", true, false,
       &Connect::mobjDOZ_IzazureduruMenuBarButDR_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButSendSMS, "Send SMS", true, true,
       &Connect::mobjDOZ_IzazureduruMenuBarButSendSMS_Click},
      {&Connect::mobjDOZ_IzazureduruMenuBarButLogin, "Login", true, false,
       &Connect::mobjDOZ_IzazureduruMenuBarButLogin_Click},
  };
  for (const MenuItem& m : items) {
    // Inserting at 1 pushes earlier items down: Logout, added first, ends at the bottom and Login,
    // added last, at the top.
    CommandBarButton& button = menu.addButton(1, kTemporary);
    this->*m.field = &button;
    bind(button, m.handler);
    button.setCaption(m.caption);
    button.setStyle(ButtonStyle::IconAndCaption);
    button.setEnabled(m.enabled);
    button.setBeginGroup(m.beginGroup);
  }

  // From now on every login, wherever it starts, keeps the menu in step.
  menuState_ =
      MenuState(AddinMenuItems{mobjDOZ_IzazureduruMenuBarButLogin, mobjDOZ_IzazureduruMenuBarButSendSMS,
                               mobjDOZ_IzazureduruMenuBarButDR, mobjDOZ_IzazureduruMenuBarButGetBal,
                               mobjDOZ_IzazureduruMenuBarButGetModes, mobjDOZ_IzazureduruMenuBarButLogout});
  // Registered once, even if the host connects again. The listener reads menuState_ when it is
  // called, so it switches the items of the latest menu. It must follow the loop, which sets the
  // pointers menuState_ is built from.
  if (!loginListener_) {
    loginListener_ = ctx_.addLoginListener([this](bool loggedIn) {
      if (loggedIn) {
        menuState_.applyLoggedIn();
      } else {
        menuState_.applyLoggedOut();
      }
    });
  }
}

// --- checks -----------------------------------------------------------------------------------------

bool Connect::hasActiveWorkbook() const {
  return oApp != nullptr && oApp->activeWorkbook() != nullptr;
}

bool Connect::checkWorkbook() {
  if (hasActiveWorkbook()) return true;
  ctx_.ui().critical(kNoWorkbookText);
  return false;
}

// Reads the flag again after the modal form, since the form may be closed without a login. It does
// not notify the listeners; that is left to the callers.
bool Connect::ensureLoggedIn() {
  if (!ctx_.state.IsLoggedIn) ctx_.ui().showModal(ctx_.form<frmLogin>());
  return ctx_.state.IsLoggedIn;
}

// --- menu items -------------------------------------------------------------------------------------

void Connect::mobjDOZ_IzazureduruMenuBarButLogin_Click(CommandBarButton&, bool&) {
  try {
    // Shown even when somebody is already logged in, unlike in ensureLoggedIn.
    ctx_.ui().showModal(ctx_.form<frmLogin>());
    if (ctx_.state.IsLoggedIn) ctx_.notifyLogin(true);
  } catch (...) {
    ctx_.ui().critical(CurrentHandlerError().description);
  }
}

// The workbook is checked first, so without one the user is not asked to log in. The check also
// proves oApp non-null for the call below it.
void Connect::mobjDOZ_IzazureduruMenuBarButSendSMS_Click(CommandBarButton&, bool&) {
  try {
    if (!checkWorkbook()) return;
    if (ensureLoggedIn()) forms_.showSendSMS(*oApp);
  } catch (...) {
    // Ends without a message.
  }
}

void Connect::mobjDOZ_IzazureduruMenuBarButDR_Click(CommandBarButton&, bool&) {
  try {
    // The form checks the login itself.
    if (checkWorkbook()) forms_.showDeliveryReport(*oApp);
  } catch (...) {
    // Ends without a message.
  }
}

// No try block here: GetCreditsBalance makes its own login check and reports its own errors.
void Connect::mobjDOZ_IzazureduruMenuBarButGetBal_Click(CommandBarButton&, bool&) {
  GetCreditsBalance(ctx_);
}

void Connect::mobjDOZ_IzazureduruMenuBarButGetModes_Click(CommandBarButton&, bool&) {
  GetModeSubmissions(ctx_);
}

void Connect::mobjDOZ_IzazureduruMenuBarButScheduler_Click(CommandBarButton&, bool&) {
  try {
    if (!ensureLoggedIn()) return;
    forms_.showScheduler();
    // Reached only after the form call returns; if that throws, the error is shown and the
    // listeners are not told.
    ctx_.notifyLogin(true);
  } catch (...) {
    ctx_.ui().critical(CurrentHandlerError().description);
  }
}

void Connect::mobjDOZ_IzazureduruMenuBarButUpdateMobile_Click(CommandBarButton&, bool&) {
  try {
    // No workbook check: the form opens its source workbook itself.
    if (!ensureLoggedIn() || oApp == nullptr) return;
    // With no workbook check to cover it, oApp needs the null test above before it is
    // dereferenced. That test comes after the login, so the login form can appear even when no
    // application is connected.
    forms_.showFillMobileNumbers(*oApp);
    ctx_.notifyLogin(true);
  } catch (...) {
    ctx_.ui().critical(CurrentHandlerError().description);
  }
}

// Needs neither a login nor a workbook, so the proxy can be set before the first request to the
// gateway.
void Connect::mobjDOZ_IzazureduruMenuBarButProxySettings_Click(CommandBarButton&, bool&) {
  try {
    ctx_.ui().showModal(ctx_.form<frmProxySettings>());
  } catch (...) {
    // Ends without a message.
  }
}

void Connect::mobjDOZ_IzazureduruMenuBarButDemo_Click(CommandBarButton&, bool&) {}

void Connect::mobjDOZ_IzazureduruMenuBarButLogout_Click(CommandBarButton&, bool&) {
  Logout(ctx_);
}

// --- toolbar buttons --------------------------------------------------------------------------------

void Connect::mObjDOZ_IzazureduruComBarButSendSMS_Click(CommandBarButton& Ctrl, bool& CancelDefault) {
  // The menu handlers leave both parameters unnamed, so it makes no difference that Ctrl is a
  // toolbar button here.
  mobjDOZ_IzazureduruMenuBarButSendSMS_Click(Ctrl, CancelDefault);
}

void Connect::mObjDOZ_IzazureduruComBarButDR_Click(CommandBarButton& Ctrl, bool& CancelDefault) {
  mobjDOZ_IzazureduruMenuBarButDR_Click(Ctrl, CancelDefault);
}

void Connect::mobjDOZ_IzazureduruComBarButGetBal_Click(CommandBarButton& Ctrl, bool& CancelDefault) {
  mobjDOZ_IzazureduruMenuBarButGetBal_Click(Ctrl, CancelDefault);
}

void Connect::mobjDOZ_IzazureduruComBarButProxySettings_Click(CommandBarButton& Ctrl, bool& CancelDefault) {
  mobjDOZ_IzazureduruMenuBarButProxySettings_Click(Ctrl, CancelDefault);
}

void Connect::mobjDOZ_IzazureduruComBarButDemo_Click(CommandBarButton& Ctrl, bool& CancelDefault) {
  mobjDOZ_IzazureduruMenuBarButDemo_Click(Ctrl, CancelDefault);
}

// Goes through the same login and oApp tests as the menu item; a check added there covers this
// button too.
void Connect::mobjDOZ_IzazureduruComBarButUpdateMobile_Click(CommandBarButton& Ctrl, bool& CancelDefault) {
  mobjDOZ_IzazureduruMenuBarButUpdateMobile_Click(Ctrl, CancelDefault);
}

}  // namespace vlrs
