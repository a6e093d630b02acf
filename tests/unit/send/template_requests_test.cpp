/*
 * Checks the request bodies for loading, saving and deleting templates, field by field and in
 * order. Each test builds a body straight from the context, without creating the form or posting
 * anything, and hands it to a shared check that treats the password separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gateway/password_scrambler.h"
#include "gateway/url_encode.h"
#include "send/template_requests.h"
#include "send_form_fixture.h"

namespace vlrs::testing {
namespace {

using FieldList = std::vector<std::pair<std::string, std::string>>;

class TemplateRequestsTest : public SendFormTest {
 protected:
  // Runs after the base constructor and replaces its clean credentials with padded ones, so the
  // tests also prove that both are trimmed.
  TemplateRequestsTest() {
    ctx.state.UserName = "  alice ";
    ctx.state.Password = " secret ";
  }

  // The passwd field must be a fresh scramble of the trimmed password; the other fields are compared
  // byte for byte.
  void ExpectBody(const std::string& body, const FieldList& expectedWithoutPasswd) {
    // The split fields stay URL-encoded, which is why the expected lists contain "%2E" and "+".
    FieldList fields = BodyFields(body);
    FieldList rest;
    std::string passwd;
    for (auto& f : fields) {
      if (f.first == "passwd") {
        passwd = f.second;
        // The placeholder keeps the field's position in the list, so a missing, moved or repeated
        // passwd still fails the comparison.
        rest.emplace_back("passwd", "*");
      } else {
        rest.push_back(f);
      }
    }
    EXPECT_EQ(rest, expectedWithoutPasswd);
    EXPECT_EQ(UnscramblePassword(UrlDecode(passwd)), std::optional<std::string>("secret"));
  }
};

// Loading sends ver 1.3, while saving and deleting send 1.0. Searching backwards from position 0
// can match only at the very start, so it tests for a prefix.
TEST_F(TemplateRequestsTest, LoadAsksForMessagesWithVersion13) {
  const std::string body = TemplateLoadBody(ctx);
  EXPECT_EQ(body.rfind("getMsg=Yes&user=alice&passwd=", 0), 0u) << body;
  EXPECT_TRUE(body.ends_with("&ver=1.3&ResellerDomain=reseller%2Eexample%2Enet")) << body;
  ExpectBody(body, {{"getMsg", "Yes"},
                    {"user", "alice"},
                    {"passwd", "*"},
                    {"ver", "1.3"},
                    {"ResellerDomain", "reseller%2Eexample%2Enet"}});
}

TEST_F(TemplateRequestsTest, SaveEncodesMessageAndName) {
  const std::string body = TemplateSaveBody(ctx, "Dear #B#, due & paid", "My msg");
  ExpectBody(body, {{"SaveMsg", "Dear+%23B%23%2C+due+%26+paid"},
                    {"MsgName", "My+msg"},
                    {"user", "alice"},
                    {"passwd", "*"},
                    {"ver", "1.0"},
                    {"ResellerDomain", "reseller%2Eexample%2Enet"}});
}

TEST_F(TemplateRequestsTest, DeleteNamesTheTemplateFirst) {
  const std::string body = TemplateDeleteBody(ctx, "Old-one");
  EXPECT_EQ(body.rfind("MsgName=Old%2Done&delete=Y&user=alice&passwd=", 0), 0u) << body;
  ExpectBody(body, {{"MsgName", "Old%2Done"},
                    {"delete", "Y"},
                    {"user", "alice"},
                    {"passwd", "*"},
                    {"ver", "1.0"},
                    {"ResellerDomain", "reseller%2Eexample%2Enet"}});
}

}  // namespace
}  // namespace vlrs::testing
