/*
 * Lets the user choose how connections are made and writes the choice to the state and the
 * settings store. Form_Load selects the list entry for the state's ProxyType, the list's click
 * handler opens the four text boxes for a named proxy only, and OK checks the input, updates the
 * state and then saves it key by key. List positions and stored type numbers differ for the named
 * proxy, so the code translates between them in both directions. Cancel and Escape close the form
 * without touching either.
 */
#include "account/frm_proxy_settings.h"

#include <optional>
#include <string>

#include "account/handler_error.h"
#include "base/number_text.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "shell/context.h"
#include "shell/settings_keys.h"

namespace vlrs {

namespace {

// Positions in the list, which follow the order of the addItem calls in Form_Load; change both
// together.
constexpr int kSystemProxyIndex = 0;
constexpr int kDirectIndex = 1;
constexpr int kNamedProxyIndex = 2;

// The numbers kept in ProxyType and in the store. The named proxy is 3 here but 2 in the list, so
// a list index must not be saved as it is.
constexpr std::int16_t kTypeSystemProxy = 0;
constexpr std::int16_t kTypeDirect = 1;
constexpr std::int16_t kTypeNamedProxy = 3;

constexpr int kPortMaxLength = 5;  // up to 65535

// The port as a numeric setting reads: "0" put in front, leading number, rounded half to even.
// Nothing when it is 0 or does not fit 16 bits.
std::optional<std::int32_t> portNumber(std::string_view text) {
  try {
    // "8080" becomes "08080" and gives 8080, and "80ab" gives 80. An empty box becomes "0" and is
    // refused by the range check, as is "70000".
    const std::int32_t port = ToInt32(RoundHalfEven(LeadingNumber("0" + std::string(text))));
    if (port < 1 || port > kMaxPort) return std::nullopt;
    return port;
  } catch (const RuntimeError&) {
    // A number that the conversion itself rejects is treated like one out of range; other
    // exceptions pass on to the caller.
    return std::nullopt;
  }
}

}  // namespace

frmProxySettings::frmProxySettings(Context& ctx)
    : ui::Form("frmProxySettings"),
      Frame1(*this, "Frame1"),
      lblHeading{{{*this, "lblHeading(0)"},
                  {*this, "lblHeading(1)"},
                  {*this, "lblHeading(2)"},
                  {*this, "lblHeading(3)"},
                  {*this, "lblHeading(4)"}}},
      cboProxyType(*this, "cboProxyType", ui::ComboBox::Style::DropDownList),
      txtHostName(*this, "txtHostName"),
      txtPort(*this, "txtPort"),
      txtUserName(*this, "txtUserName"),
      txtPassword(*this, "txtPassword"),
      Frame2(*this, "Frame2"),
      cmdOk(*this, "cmdOk"),
      cmdCancel(*this, "cmdCancel"),
      ctx_(ctx) {
  setCaption("Proxy Settings");
  // Lets Form_KeyPress see Escape while one of the input controls has the focus.
  setKeyPreview(true);
  setWidth(4800);
  setHeight(3600);

  Frame1.setGeometry({120, 60, 4455, 2295});
  const char* headings[] = {"Proxy Type :", "Host :", "Port :", "User Name :", "Password :"};
  // Must stay in the order of the headings, since row i pairs headings[i] with inputs[i] and also
  // gives the tab index.
  ui::Control* inputs[] = {&cboProxyType, &txtHostName, &txtPort, &txtUserName, &txtPassword};
  for (int i = 0; i < 5; ++i) {
    // Rows are 390 apart: the first starts at 300, the fifth at 300 + 4 * 390 = 1860 and ends at
    // 2175, inside the 2295 high frame.
    const int top = 300 + i * 390;
    lblHeading[i].setContainer(&Frame1);
    lblHeading[i].setCaption(headings[i]);
    lblHeading[i].setGeometry({240, top + 45, 1215, 255});
    inputs[i]->setContainer(&Frame1);
    inputs[i]->setGeometry({1560, top, 2655, 315});
    inputs[i]->setTabIndex(i);
  }
  txtPort.setMaxLength(kPortMaxLength);
  txtPassword.setPasswordChar('*');

  Frame2.setGeometry({120, 2415, 4455, 735});
  cmdOk.setContainer(&Frame2);
  cmdOk.setCaption("&Ok");
  cmdOk.setGeometry({1080, 210, 1095, 375});
  cmdOk.setTabIndex(5);
  cmdCancel.setContainer(&Frame2);
  cmdCancel.setCaption("&Cancel");
  cmdCancel.setGeometry({2280, 210, 1095, 375});
  cmdCancel.setTabIndex(6);
  // Inputs hold 0 to 4 and the buttons 5 and 6, so the frames get 7 and 8 and the headings 9 to
  // 13.
  int next = 7;
  for (ui::Control* c : {static_cast<ui::Control*>(&Frame1), static_cast<ui::Control*>(&Frame2)}) {
    c->setTabIndex(next++);
  }
  for (auto& l : lblHeading) l.setTabIndex(next++);

  cboProxyType.onClick = [this] { cboProxyType_Click(); };
  cmdOk.onClick = [this] { cmdOk_Click(); };
  cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void frmProxySettings::Form_Load() {
  cboProxyType.addItem(kSystemProxyItem);
  cboProxyType.addItem(kDirectItem);
  cboProxyType.addItem(kNamedProxyItem);

  const GlobalState& s = ctx_.state;
  switch (s.ProxyType) {
    case kTypeSystemProxy:
      cboProxyType.setListIndex(kSystemProxyIndex);
      break;
    case kTypeDirect:
      cboProxyType.setListIndex(kDirectIndex);
      break;
    case kTypeNamedProxy:
      cboProxyType.setListIndex(kNamedProxyIndex);
      break;
    default:
      // A mode edited by hand: nothing selected, the boxes empty and disabled.
      cboProxyType_Click();
      // Leaving here keeps the stored name, port and credentials out of the disabled boxes.
      return;
  }

  // Filled after the selection is made, because cboProxyType_Click empties the boxes for a choice
  // other than the named proxy.
  txtHostName.setText(s.ProxyName);
  const std::string port = std::to_string(s.ProxyPort);
  // Port 0 stands for no port and is shown as an empty box.
  txtPort.setText(port == "0" ? "" : port);
  txtUserName.setText(s.ProxyUserName);
  txtPassword.setText(s.ProxyUserPWD);
}

void frmProxySettings::cboProxyType_Click() {
  const bool named = cboProxyType.listIndex() == kNamedProxyIndex;
  for (ui::TextBox* box : {&txtHostName, &txtPort, &txtUserName, &txtPassword}) {
    box->setEnabled(named);
    // Switching away from the named proxy drops what was typed; switching back starts with empty
    // boxes.
    if (!named) box->setText("");
  }
}

void frmProxySettings::cmdOk_Click() {
  const int selected = cboProxyType.listIndex();
  if (selected < 0) {
    // Only a hand-edited mode leaves nothing selected; keep what is in use.
    unload();
    return;
  }

  // All checks run before the state is changed, so a refused host or port leaves state and store
  // alone and the form open. For the other two modes the port stays 0.
  std::int32_t port = 0;
  if (selected == kNamedProxyIndex) {
    if (Trim(txtHostName.text()).empty()) {
      ctx_.ui().critical("Invalid Proxy Name/Address");
      txtHostName.setFocus();
      return;
    }
    const auto number = portNumber(txtPort.text());
    if (!number) {
      ctx_.ui().critical("Invalid Proxy Port");
      txtPort.setFocus();
      return;
    }
    port = *number;
  }

  try {
    ctx_.ui().setPointer(ui::Pointer::Hourglass);
    // The state changes first and the store follows. If a save throws, the state already has the
    // new values, the keys saved before it keep theirs, and the form stays open.
    GlobalState& s = ctx_.state;
    if (selected == kNamedProxyIndex) {
      s.ProxyType = kTypeNamedProxy;
      s.ProxyName = Trim(txtHostName.text());
      s.ProxyPort = port;
      s.ProxyUserName = Trim(txtUserName.text());
      s.ProxyUserPWD = Trim(txtPassword.text());
    } else {
      s.ProxyType = selected == kSystemProxyIndex ? kTypeSystemProxy : kTypeDirect;
      // The other modes blank the named proxy's fields, and the saves below then overwrite the
      // stored name and credentials too.
      s.ProxyName.clear();
      s.ProxyPort = 0;
      s.ProxyUserName.clear();
      s.ProxyUserPWD.clear();
    }

    SettingsStore& store = ctx_.settings();
    store.save(kSettingsApp, kSectionProxySettings, kKeyProxyType, std::to_string(s.ProxyType));
    store.save(kSettingsApp, kSectionProxySettings, kKeyProxyName, s.ProxyName);
    store.save(kSettingsApp, kSectionProxySettings, kKeyProxyPort, std::to_string(s.ProxyPort));
    store.save(kSettingsApp, kSectionProxySettings, kKeyProxyUserName, s.ProxyUserName);
    // The password never goes to the store in the clear; an empty one needs no protection.
    store.save(kSettingsApp, kSectionProxySettings, kKeyProxyUserPWD,
               s.ProxyUserPWD.empty() ? std::string() : ctx_.secrets().protect(s.ProxyUserPWD));

    ctx_.ui().setPointer(ui::Pointer::Default);
    unload();
  } catch (...) {
    const HandlerError e = CurrentHandlerError();
    ctx_.ui().setPointer(ui::Pointer::Default);
    // Shown as number, dash and description, for example "7-Out of memory".
    ctx_.ui().critical(std::to_string(e.number) + "-" + e.description);
  }
}

void frmProxySettings::cmdCancel_Click() {
  unload();
}

void frmProxySettings::Form_KeyPress(int& keyAscii) {
  if (keyAscii == ui::kKeyEscape) {
    unload();
    // Zero marks the key as used up, so it is not processed further.
    keyAscii = 0;
  }
}

}  // namespace vlrs
