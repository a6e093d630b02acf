/*
 * Covers the proxy settings from the store to the shared state and through the form back to both.
 * GetProxySettings reads the fields in a fixed order and falls back to a direct connection when a
 * number cannot be read. The form fills itself from the state when it is created, so a test has to
 * prepare the state first. Ok validates, writes state and store and closes the form, while Cancel
 * leaves both as they were. Proxy types 0, 1 and 3 belong to list items 0, 1 and 2.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/frm_proxy_settings.h"
#include "account/proxy_settings.h"
#include "account_fixture.h"
#include "base/runtime_error.h"
#include "shell/settings_keys.h"

namespace vlrs {
namespace {

using testing::AccountTest;

// Settings whose saves fail as a full disk would make them.
class FailingSettingsStore : public MemorySettingsStore {
 public:
  void save(std::string_view, std::string_view, std::string_view, std::string_view) override {
    throw RuntimeError{75, "Path/File access error"};
  }
};

class ProxySettingsTest : public AccountTest {
 protected:
  void store(std::string_view key, std::string_view value) {
    settings_->save(kSettingsApp, kSectionProxySettings, key, value);
  }
  // The default makes a key that was not written differ from one stored as empty text.
  std::string stored(std::string_view key) const {
    return settings_->read(kSettingsApp, kSectionProxySettings, key, "<absent>");
  }
  // Fills the state only. The store stays empty, which lets a test tell whether the form has
  // written anything.
  void useNamedProxy() {
    GlobalState& s = ctx_.state;
    s.ProxyType = 3;
    s.ProxyName = "proxy.local";
    s.ProxyPort = 3128;
    s.ProxyUserName = "pu";
    s.ProxyUserPWD = "pp";
  }
  frmProxySettings& form() { return ctx_.form<frmProxySettings>(); }
};

// --- GetProxySettings -------------------------------------------------------------------------------

TEST_F(ProxySettingsTest, AbsentSettingsGiveTheSystemConfiguration) {
  // Starts from another type so that the 0 has to come from the load and is not simply the initial
  // value.
  ctx_.state.ProxyType = 3;
  GetProxySettings(ctx_);
  EXPECT_EQ(ctx_.state.ProxyType, 0);
  EXPECT_EQ(ctx_.state.ProxyName, "");
  EXPECT_EQ(ctx_.state.ProxyPort, 0);
  EXPECT_EQ(ctx_.state.ProxyUserName, "");
  EXPECT_EQ(ctx_.state.ProxyUserPWD, "");
}

TEST_F(ProxySettingsTest, StoredSettingsAreLoadedAndThePasswordUnprotected) {
  store(kKeyProxyType, "3");
  store(kKeyProxyName, "proxy.local");
  store(kKeyProxyPort, "3128");
  store(kKeyProxyUserName, "pu");
  // Stored in protected form, as the form saves it, so the load has to undo the protection.
  store(kKeyProxyUserPWD, secrets_->protect("s3cret"));
  GetProxySettings(ctx_);
  EXPECT_EQ(ctx_.state.ProxyType, 3);
  EXPECT_EQ(ctx_.state.ProxyName, "proxy.local");
  EXPECT_EQ(ctx_.state.ProxyPort, 3128);
  EXPECT_EQ(ctx_.state.ProxyUserName, "pu");
  EXPECT_EQ(ctx_.state.ProxyUserPWD, "s3cret");
}

TEST_F(ProxySettingsTest, APortAboveTheOldFourDigitsIsLoadedUpToTheLastPort) {
  store(kKeyProxyType, "3");
  // 10000 is the first number with five digits and 65535 the highest port. Both must keep the
  // stored type 3.
  for (const auto& [stored, port] : {std::pair{"10000", 10000}, std::pair{"65535", 65535}}) {
    store(kKeyProxyPort, stored);
    GetProxySettings(ctx_);
    EXPECT_EQ(ctx_.state.ProxyType, 3);
    EXPECT_EQ(ctx_.state.ProxyPort, port);
  }
  // One above the highest port. The stored type is still "3", but the failed read turns the result
  // into 1, the direct connection.
  store(kKeyProxyPort, "65536");
  GetProxySettings(ctx_);
  EXPECT_EQ(ctx_.state.ProxyType, 1);  // as every unreadable number
}

TEST_F(ProxySettingsTest, APasswordSavedInTheClearIsUsedAsItStands) {
  // Text that does not carry the protection is taken over unchanged and causes no error.
  store(kKeyProxyUserPWD, "plain");
  GetProxySettings(ctx_);
  EXPECT_EQ(ctx_.state.ProxyUserPWD, "plain");
}

TEST_F(ProxySettingsTest, NumbersReadAsNumericSettings) {
  // Empty text counts as 0, and "80ab" is read up to the first character that is no digit, which
  // gives 80.
  store(kKeyProxyType, "");
  store(kKeyProxyPort, "80ab");
  GetProxySettings(ctx_);
  EXPECT_EQ(ctx_.state.ProxyType, 0);
  EXPECT_EQ(ctx_.state.ProxyPort, 80);
}

TEST_F(ProxySettingsTest, AnUnreadableNumberFallsBackToDirectSilently) {
  // Values that differ from the stored ones show which fields the load reached. Type and name are
  // read before the port, user name and password after it.
  ctx_.state.ProxyPort = 11;
  ctx_.state.ProxyUserName = "kept";
  store(kKeyProxyType, "3");
  store(kKeyProxyName, "proxy.local");
  store(kKeyProxyPort, "99999");
  store(kKeyProxyUserName, "never read");
  GetProxySettings(ctx_);
  EXPECT_EQ(ctx_.state.ProxyType, 1);
  EXPECT_EQ(ctx_.state.ProxyName, "proxy.local");  // read before the failure
  EXPECT_EQ(ctx_.state.ProxyPort, 11);             // the failing step and the rest keep their values
  EXPECT_EQ(ctx_.state.ProxyUserName, "kept");
  EXPECT_TRUE(boxes().empty());
}

// --- the form ---------------------------------------------------------------------------------------

TEST_F(ProxySettingsTest, FormHasItsControls) {
  frmProxySettings& f = form();
  EXPECT_EQ(f.caption(), "Proxy Settings");
  EXPECT_TRUE(f.keyPreview());
  const char* headings[] = {"Proxy Type :", "Host :", "Port :", "User Name :", "Password :"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.lblHeading[i].caption(), headings[i]);
  EXPECT_EQ(f.cboProxyType.style(), ui::ComboBox::Style::DropDownList);
  // The order of the items matters, since the form turns the list index into a proxy type.
  EXPECT_EQ(f.cboProxyType.items(),
            (std::vector<std::string>{"Proxy config from registry", "Directly connect to the Internet",
                                      "Use proxy list"}));
  EXPECT_EQ(f.txtPassword.passwordChar(), '*');
  EXPECT_EQ(f.txtPort.maxLength(), 5);
  EXPECT_EQ(f.cmdOk.caption(), "&Ok");
  EXPECT_EQ(f.cmdCancel.caption(), "&Cancel");
  for (const ui::Control* c : f.controls()) {
    if (c != &f.cboProxyType) {
      EXPECT_GT(c->tabIndex(), f.cboProxyType.tabIndex()) << c->name();
    }
  }
}

TEST_F(ProxySettingsTest, EachModeOpensWithItsItemAndBoxes) {
  struct Case {
    std::int16_t type;
    int index;
    bool boxesEnabled;
    const char* host;
    const char* port;
  };
  // Type 7 matches no item, so the list shows no selection and the boxes stay disabled, as for
  // types 0 and 1.
  for (const Case& c : {Case{0, 0, false, "", ""}, Case{1, 1, false, "", ""},
                        Case{3, 2, true, "proxy.local", "3128"}, Case{7, -1, false, "", ""}}) {
    SCOPED_TRACE(c.type);
    useNamedProxy();
    if (c.type != 3) {
      // The named proxy's values are wiped for the other types, so the empty boxes expected below
      // come from an empty state.
      ctx_.state = GlobalState{};
      ctx_.state.ProxyType = c.type;
    }
    frmProxySettings& f = form();
    EXPECT_EQ(f.cboProxyType.listIndex(), c.index);
    for (ui::TextBox* box : {&f.txtHostName, &f.txtPort, &f.txtUserName, &f.txtPassword}) {
      EXPECT_EQ(box->enabled(), c.boxesEnabled) << box->name();
    }
    EXPECT_EQ(f.txtHostName.text(), c.host);
    EXPECT_EQ(f.txtPort.text(), c.port);
    EXPECT_EQ(f.txtUserName.text(), c.type == 3 ? "pu" : "");
    EXPECT_EQ(f.txtPassword.text(), c.type == 3 ? "pp" : "");
    f.cmdCancel_Click();
    // The form reads the state when it is created, so the closed one must be gone before the next
    // case.
    ctx_.collectUnloadedForms();
  }
}

TEST_F(ProxySettingsTest, AStoredPortOfZeroShowsAnEmptyBox) {
  useNamedProxy();
  // Zero stands for no port and is shown as nothing, not as "0".
  ctx_.state.ProxyPort = 0;
  EXPECT_EQ(form().txtPort.text(), "");
}

TEST_F(ProxySettingsTest, ThePortBoxTakesAtMostFiveCharacters) {
  useNamedProxy();
  frmProxySettings& f = form();
  f.txtPort.setText("");
  // Typing obeys the length limit: of the six characters "655350" the last is dropped.
  f.txtPort.typeText("655350");
  EXPECT_EQ(f.txtPort.text(), "65535");
}

TEST_F(ProxySettingsTest, ChoosingDirectEmptiesAndDisablesTheBoxesAndOkStoresIt) {
  useNamedProxy();
  frmProxySettings& f = form();
  // Changing the selection empties and disables the boxes at once, before Ok is pressed; state and
  // store follow only with Ok.
  f.cboProxyType.setListIndex(1);
  for (ui::TextBox* box : {&f.txtHostName, &f.txtPort, &f.txtUserName, &f.txtPassword}) {
    EXPECT_FALSE(box->enabled()) << box->name();
    EXPECT_EQ(box->text(), "") << box->name();
  }
  f.cmdOk_Click();
  EXPECT_FALSE(f.isLoaded());
  EXPECT_EQ(ctx_.state.ProxyType, 1);
  EXPECT_EQ(ctx_.state.ProxyName, "");
  EXPECT_EQ(ctx_.state.ProxyPort, 0);
  EXPECT_EQ(ctx_.state.ProxyUserName, "");
  EXPECT_EQ(ctx_.state.ProxyUserPWD, "");
  EXPECT_EQ(stored(kKeyProxyType), "1");
  EXPECT_EQ(stored(kKeyProxyName), "");
  // The port is saved as a number, so an empty box is stored as "0" and the text fields as empty
  // text.
  EXPECT_EQ(stored(kKeyProxyPort), "0");
  EXPECT_EQ(stored(kKeyProxyUserName), "");
  EXPECT_EQ(stored(kKeyProxyUserPWD), "");
}

TEST_F(ProxySettingsTest, OkWithANamedProxySavesTrimmedFieldsAndAProtectedPassword) {
  frmProxySettings& f = form();
  // Has to come before the boxes are filled: a new form starts with type 0, whose boxes are empty
  // and disabled.
  f.cboProxyType.setListIndex(2);
  f.txtHostName.setText("  proxy.local ");
  f.txtPort.setText("8080");
  f.txtUserName.setText(" pu ");
  // The password is trimmed like the other fields, so spaces at its ends are lost.
  f.txtPassword.setText(" s3cret ");
  f.cmdOk_Click();

  EXPECT_FALSE(f.isLoaded());
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(ui_->pointerHistory(), (std::vector<ui::Pointer>{ui::Pointer::Hourglass, ui::Pointer::Default}));
  EXPECT_EQ(ctx_.state.ProxyType, 3);
  EXPECT_EQ(ctx_.state.ProxyName, "proxy.local");
  EXPECT_EQ(ctx_.state.ProxyPort, 8080);
  EXPECT_EQ(ctx_.state.ProxyUserName, "pu");
  EXPECT_EQ(ctx_.state.ProxyUserPWD, "s3cret");
  EXPECT_EQ(stored(kKeyProxyType), "3");
  EXPECT_EQ(stored(kKeyProxyName), "proxy.local");
  EXPECT_EQ(stored(kKeyProxyPort), "8080");
  EXPECT_EQ(stored(kKeyProxyUserName), "pu");
  const std::string password = stored(kKeyProxyUserPWD);
  // The clear password must not occur anywhere in the stored text, yet unprotecting that text must
  // give it back.
  EXPECT_EQ(password.find("s3cret"), std::string::npos);
  EXPECT_EQ(secrets_->unprotect(password), "s3cret");

  // A fresh load gives the same fields back.
  ctx_.state = GlobalState{};
  GetProxySettings(ctx_);
  EXPECT_EQ(ctx_.state.ProxyType, 3);
  EXPECT_EQ(ctx_.state.ProxyPort, 8080);
  EXPECT_EQ(ctx_.state.ProxyUserPWD, "s3cret");
}

TEST_F(ProxySettingsTest, ANamedProxyNeedsAHost) {
  frmProxySettings& f = form();
  f.cboProxyType.setListIndex(2);
  f.txtHostName.setText("   ");
  f.txtPort.setText("8080");
  f.cmdOk_Click();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Invalid Proxy Name/Address");
  EXPECT_EQ(boxes()[0].icon, ui::Icon::Critical);
  EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
  EXPECT_TRUE(f.txtHostName.hasFocus());
  EXPECT_TRUE(f.isLoaded());
  // The refusal comes before anything is written, so neither state nor store has changed and the
  // form stays open for a correction.
  EXPECT_EQ(ctx_.state.ProxyType, 0);
  EXPECT_EQ(stored(kKeyProxyType), "<absent>");
}

TEST_F(ProxySettingsTest, ANamedProxyNeedsAPortThatReadsAsANumberOtherThanZero) {
  struct Case {
    const char* port;
    int expected;  // 0 = refused
  };
  // Accepted ports run from 1 to 65535 after reading: "abc" and "00" give 0, "0.4" ends up as 0,
  // "-80" is below the range and "65536" above it. "12ab" passes as 12, and a leading space is
  // ignored.
  for (const Case& c :
       {Case{"", 0}, Case{"0", 0}, Case{"abc", 0}, Case{"00", 0}, Case{"-80", 0}, Case{"0.4", 0},
        Case{"99999", 0}, Case{"65536", 0}, Case{"12ab", 12}, Case{" 81", 81}, Case{"3128", 3128},
        Case{"10000", 10000}, Case{"40000", 40000}, Case{"65535", 65535}}) {
    SCOPED_TRACE(c.port);
    ui_->clearBoxes();
    frmProxySettings& f = form();
    f.cboProxyType.setListIndex(2);
    f.txtHostName.setText("proxy.local");
    f.txtPort.setText(c.port);
    f.cmdOk_Click();
    if (c.expected == 0) {
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].text, "Invalid Proxy Port");
      EXPECT_EQ(boxes()[0].icon, ui::Icon::Critical);
      EXPECT_TRUE(f.txtPort.hasFocus());
      EXPECT_TRUE(f.isLoaded());
      // A refused form stays loaded, so it is closed here; an accepted one has closed itself.
      // Either way the collection below removes it and the next case starts with a new form.
      f.cmdCancel_Click();
    } else {
      EXPECT_TRUE(boxes().empty());
      EXPECT_EQ(ctx_.state.ProxyPort, c.expected);
    }
    ctx_.collectUnloadedForms();
  }
}

TEST_F(ProxySettingsTest, CancelAndEscapeChangeNothing) {
  useNamedProxy();
  for (bool escape : {false, true}) {
    frmProxySettings& f = form();
    // An unsaved change is made first, so that there is something for Cancel and Escape to
    // discard.
    f.cboProxyType.setListIndex(1);
    if (escape) {
      // The key is sent to the form and not to a control, and must have the same effect as the
      // button.
      f.pressKey(ui::kKeyEscape);
    } else {
      f.cmdCancel.click();
    }
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(ctx_.state.ProxyType, 3);
    EXPECT_EQ(ctx_.state.ProxyName, "proxy.local");
    EXPECT_EQ(stored(kKeyProxyType), "<absent>");
    ctx_.collectUnloadedForms();
  }
}

TEST_F(ProxySettingsTest, ASaveErrorShowsNumberAndDescriptionAndKeepsTheFormOpen) {
  ctx_.setSettings(std::make_unique<FailingSettingsStore>());
  // The fixture's pointer belongs to the store just replaced, so store() and stored() must not be
  // called in the rest of this test.
  settings_ = nullptr;
  frmProxySettings& f = form();
  f.cboProxyType.setListIndex(2);
  f.txtHostName.setText("proxy.local");
  f.txtPort.setText("8080");
  f.txtPassword.setText("s3cret");
  f.cmdOk_Click();
  ASSERT_EQ(boxes().size(), 1u);
  // The box joins number and description with a dash. The login form, by contrast, shows only the
  // description.
  EXPECT_EQ(boxes()[0].text, "75-Path/File access error");
  EXPECT_EQ(boxes()[0].icon, ui::Icon::Critical);
  EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
  EXPECT_TRUE(f.isLoaded());
  // The save fails under the hourglass, so the error path has to put the pointer back.
  EXPECT_EQ(ui_->pointer(), ui::Pointer::Default);
}

}  // namespace
}  // namespace vlrs
