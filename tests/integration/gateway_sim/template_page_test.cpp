// Templates and sender IDs on SaveUserMessageExcel07.asp.
#include <gtest/gtest.h>

#include "gateway/url_encode.h"
#include "sim_fixture.h"

namespace vlrs::sim::testing {
namespace {

constexpr std::string_view kPage = "SMS_Excel/SaveUserMessageExcel07.asp";

// One page serves three actions, told apart by their fields: getMsg=Yes loads, SaveMsg with
// MsgName saves, and MsgName with delete=Y removes. Saving and removing act as alice, while load()
// takes any account, so tests can compare what different users see.
class TemplatePage : public SimSuite {
 protected:
  static Reply load(std::string_view user = "alice", std::string_view password = "secret") {
    // Credentials and DomainField bring their own leading &, so they can follow the first field
    // directly.
    return page(kPage, "getMsg=Yes" + Credentials(user, password) + "&ver=1.3" + DomainField());
  }
  static Reply save(std::string_view name, std::string_view text) {
    return page(kPage, "SaveMsg=" + UrlEncode(text) + "&MsgName=" + UrlEncode(name) +
                           Credentials("alice", "secret") + "&ver=1.0" + DomainField());
  }
  static Reply remove(std::string_view name) {
    return page(kPage, "MsgName=" + UrlEncode(name) + "&delete=Y" + Credentials("alice", "secret") +
                           "&ver=1.0" + DomainField());
  }
};

TEST_F(TemplatePage, LoadWithoutTemplatesGivesTheSenderIds) {
  EXPECT_EQ(load().body, "|SenderIDs_Data|ALPHA|sid|BETA|sid|");
  // This account was set up without sender IDs, which leaves the bare heading.
  EXPECT_EQ(load("\xC3\xA9mile", "p\xC3\xA4ss").body, "|SenderIDs_Data|");
}

TEST_F(TemplatePage, SavedTemplatesLoadInOrderAndDeleteRemovesOne) {
  EXPECT_EQ(save("Hello", "Dear #B#, your order is ready").body, "Message Saved Successfully!!!");
  EXPECT_EQ(save("Bye", "Thanks").body, "Message Saved Successfully!!!");
  // A template is name|msg_name|text|msg_text| and a sender ID is value|sid|. The double bar is
  // the end of the last template followed by the start of the heading. Hello before Bye shows the
  // order of saving, not of the alphabet.
  EXPECT_EQ(load().body,
            "Hello|msg_name|Dear #B#, your order is ready|msg_text|Bye|msg_name|Thanks|msg_text|"
            "|SenderIDs_Data|ALPHA|sid|BETA|sid|");

  EXPECT_EQ(remove("Hello").body, "Successfully Deleted!!!");
  EXPECT_EQ(load().body, "Bye|msg_name|Thanks|msg_text||SenderIDs_Data|ALPHA|sid|BETA|sid|");
  // Removing the same name again is answered as not found, so the first delete really took it out.
  EXPECT_EQ(remove("Hello").body, "Message Not Found!!!");
}

TEST_F(TemplatePage, SavingUnderAnExistingNameReplacesTheText) {
  ASSERT_EQ(save("Hello", "one").body, "Message Saved Successfully!!!");
  EXPECT_EQ(save("Hello", "two").body, "Message Updated Successfully!!!");
  // A single record comes back, so the second save overwrote the first instead of adding a
  // duplicate name.
  EXPECT_EQ(load().body, "Hello|msg_name|two|msg_text||SenderIDs_Data|ALPHA|sid|BETA|sid|");
}

TEST_F(TemplatePage, TextsKeepLineBreaksAndWindows1252Characters) {
  // The characters after \xA9 and \xAC matter: a hex digit there would be read as part of the
  // escape.
  ASSERT_EQ(save("Caf\xC3\xA9", "Line 1\r\n\xE2\x82\xAC 5 & <ok>").body, "Message Saved Successfully!!!");
  // The reply is Windows-1252: é is 0xE9, € is 0x80.
  EXPECT_EQ(load().body,
            "Caf\xE9|msg_name|Line 1\r\n\x80 5 & <ok>|msg_text||SenderIDs_Data|ALPHA|sid|BETA|sid|");
  // The control path answers in UTF-8, so the same template is compared here in the encoding it
  // was given in, apart from the page's own conversion.
  const Json templates = Json::Parse(controlGet("/_sim/templates?user=alice").body);
  ASSERT_EQ(templates.size(), 1u);
  EXPECT_EQ(templates[0]["name"].string, "Caf\xC3\xA9");
  EXPECT_EQ(templates[0]["text"].string, "Line 1\r\n\xE2\x82\xAC 5 & <ok>");
}

TEST_F(TemplatePage, RefusesWhatTheLoadReplyCouldNotCarry) {
  EXPECT_EQ(save("", "text").body, "Please Provide Msg Name!!!");
  EXPECT_EQ(save("name", "").body, "There is no SMS message found!!!");
  // The load reply has no escape for its separators: a name such as a|sid|b would be read back as
  // extra fields.
  EXPECT_NE(save("a|sid|b", "text").body.find("Invalid Message"), std::string::npos);
  EXPECT_NE(save("name", "x|msg_text|y").body.find("Invalid Message"), std::string::npos);
  // The unchanged reply shows that none of the four refused saves left a template behind.
  EXPECT_EQ(load().body, "|SenderIDs_Data|ALPHA|sid|BETA|sid|");
}

TEST_F(TemplatePage, TemplatesBelongToTheirAccount) {
  ASSERT_EQ(save("Hello", "mine").body, "Message Saved Successfully!!!");
  // dave gets his own sender ID and no trace of the template alice has just saved.
  EXPECT_EQ(load("dave", "davepw").body, "|SenderIDs_Data|DAVE|sid|");
}

TEST_F(TemplatePage, ChecksTheAccountFirst) {
  EXPECT_EQ(load("alice", "wrong").body, "003");
  // The password is a valid one of alice's, so only the unknown name can cause the 002.
  EXPECT_EQ(load("nobody", "secret").body, "002");
  EXPECT_EQ(load("carol", "carolpw").body, "0110");
  // Correct credentials under a foreign reseller domain get the same code as an unknown user.
  EXPECT_EQ(
      page(kPage, "getMsg=Yes" + Credentials("alice", "secret") + "&ver=1.3" + DomainField("x.example")).body,
      "002");
  // Here the account passes, and the error comes from the request naming none of the three
  // actions.
  EXPECT_EQ(page(kPage, "getMsg=No" + Credentials("alice", "secret") + "&ver=1.3" + DomainField()).body,
            "<ERROR>");
}

}  // namespace
}  // namespace vlrs::sim::testing
