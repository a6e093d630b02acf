// Login, balance, modes and the reseller-information page, over HTTP against the executable.
#include <gtest/gtest.h>

#include "gateway/url_encode.h"
#include "sim_fixture.h"

namespace vlrs::sim::testing {
namespace {

// Sends requests to the account pages and checks the HTTP status and the exact reply: login,
// balance, the list of modes and the reseller page. Most form posts go through page(), with the
// password passed through ScrambledField; Get and Post are called directly where the method or the
// content type is the point. Three accounts carry the cases: alice may log in, bob has no credit
// and carol is blocked.
class AccountPages : public SimSuite {};

// The login body as the login form writes it: the user name encoded, unlike every other request.
std::string LoginBody(std::string_view user, std::string_view password, std::string_view domain = kDomain) {
  // DomainField brings its own "&", so it is joined without one.
  return "user=" + UrlEncode(user) + "&passwd=" + ScrambledField(password) + DomainField(domain);
}

// The body is put together at run time and so is owned here, while name and reply point at
// literals.
struct LoginCase {
  const char* name;
  std::string body;
  const char* reply;
};

// The cases also fix the order of the checks. Carol with a wrong password gets 003 and with the
// right one 0110, so the password is judged before the block. A missing or foreign reseller domain
// gives the same 002 as an unknown user.
TEST_F(AccountPages, LoginAnswersEveryStatusCode) {
  const std::vector<LoginCase> cases = {
      {"ok", LoginBody("alice", "secret"), "000"},
      {"non-ASCII user and password travel as Windows-1252", LoginBody("\xC3\xA9mile", "p\xC3\xA4ss"), "000"},
      {"unknown user", LoginBody("mallory", "secret"), "002"},
      {"user name letter case matters", LoginBody("Alice", "secret"), "002"},
      {"wrong password", LoginBody("alice", "secreT"), "003"},
      {"password sent plain", "user=alice&passwd=secret" + DomainField(), "003"},
      {"no password field", "user=alice" + DomainField(), "003"},
      {"plain password is not taken on a .asp page", "user=alice&passEncode=No&passwd=secret" + DomainField(),
       "003"},
      {"blocked", LoginBody("carol", "carolpw"), "0110"},
      {"blocked with a wrong password is a wrong password", LoginBody("carol", "nope"), "003"},
      {"no credit", LoginBody("bob", "bobpw"), "001"},
      {"another reseller domain", LoginBody("alice", "secret", "other.example.org"), "002"},
      {"domain letter case does not matter", LoginBody("alice", "secret", "RESELLER.example.NET"), "000"},
      {"no reseller domain", "user=alice&passwd=" + ScrambledField("secret"), "002"},
  };
  for (const auto& c : cases) {
    const Reply r = page("SMS_Excel/LoginCheck.asp", c.body);
    // Without an answer there is no status or body to judge, so the test stops here and names the
    // case.
    ASSERT_TRUE(r.ok) << c.name;
    // Refusals are also sent with status 200; only the code in the body tells them apart.
    EXPECT_EQ(r.status, 200) << c.name;
    EXPECT_EQ(r.body, c.reply) << c.name;
  }
}

TEST_F(AccountPages, EveryInsertPositionAndTimeOfTheScrambleIsAccepted) {
  // The same password scrambled at the low end, in between and near the top of the range must be
  // accepted each time; a failure prints its u.
  for (const double u : {0.0, 0.3, 0.99}) {
    EXPECT_EQ(
        page("SMS_Excel/LoginCheck.asp", "user=alice&passwd=" + ScrambledField("secret", u) + DomainField())
            .body,
        "000")
        << u;
  }
}

TEST_F(AccountPages, AFormIsReadOnlyWhenDeclaredFormEncoded) {
  // The body is a valid login, but as text/plain its fields are not read, so the reply is the one
  // for an unknown user. The charset parameter in the second request must not spoil the match of
  // the type.
  const Reply r = Post(base(), "/SMS_Excel/LoginCheck.asp", LoginBody("alice", "secret"), "text/plain");
  EXPECT_EQ(r.body, "002");
  const Reply withCharset = Post(base(), "/SMS_Excel/LoginCheck.asp", LoginBody("alice", "secret"),
                                 "application/x-www-form-urlencoded; charset=windows-1252");
  EXPECT_EQ(withCharset.body, "000");
}

TEST_F(AccountPages, PagePathsIgnoreLetterCaseButNotOtherDifferences) {
  EXPECT_EQ(page("sms_excel/logincheck.ASP", LoginBody("alice", "secret")).body, "000");
  // page() is given paths without a leading slash elsewhere, so this one makes a different path
  // and is not found.
  EXPECT_EQ(page("/SMS_Excel/LoginCheck.asp", LoginBody("alice", "secret")).status, 404);
  EXPECT_EQ(page("SMS_Excel/LoginCheck.aspx", LoginBody("alice", "secret")).status, 404);
  // A known page asked with the wrong method gives 405, not the 404 of an unknown path.
  EXPECT_EQ(Get(base(), "/SMS_Excel/LoginCheck.asp").status, 405);
}

TEST_F(AccountPages, BalanceComesBetweenItsMarkers) {
  const std::string body = "user=alice&passwd=" + ScrambledField("secret") + DomainField();
  EXPECT_EQ(page("SMS_Excel/Get_Balance.asp", body).body,
            "<ServerResponse_Balance>1000</ServerResponse_Balance>");
  // An account without credit may ask for its balance, though it may not log in.
  EXPECT_EQ(
      page("SMS_Excel/Get_Balance.asp", "user=bob&passwd=" + ScrambledField("wrong") + DomainField()).body,
      "003");
  // Zero credit is an ordinary balance here and comes inside the markers, where login would answer
  // 001.
  EXPECT_EQ(
      page("SMS_Excel/Get_Balance.asp", "user=bob&passwd=" + ScrambledField("bobpw") + DomainField()).body,
      "<ServerResponse_Balance>0</ServerResponse_Balance>");
  // Error codes come bare, without the markers, so a client can tell them from a balance.
  EXPECT_EQ(
      page("SMS_Excel/Get_Balance.asp", "user=carol&passwd=" + ScrambledField("carolpw") + DomainField())
          .body,
      "0110");

  // The body built above is sent again after the change: the same request gives 1000 before and
  // 123 after, so the balance is looked up for each request.
  ASSERT_EQ(control("/_sim/balance", {{"user", "alice"}, {"balance", "123"}}).status, 200);
  EXPECT_EQ(page("SMS_Excel/Get_Balance.asp", body).body,
            "<ServerResponse_Balance>123</ServerResponse_Balance>");
}

TEST_F(AccountPages, ModesAreTheSeededList) {
  const Reply r = Get(base(), "/SMS_Excel/Get_Modes.asp");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body,
            "<DOZ_Izazureduru>L-Microsoft Excel,C-Compse,M-Messenger,G-Group SMS,E-Email2SMS / Microsoft "
            "Outlook,R-Reminders,B-Birthday,A-Anniversary,H-Hand 2 Many</DOZ_Izazureduru>");
  EXPECT_EQ(Post(base(), "/SMS_Excel/Get_Modes.asp", "").status, 405);
}

TEST_F(AccountPages, ResellerPageShowsUserAndDomainEscaped) {
  // UserName decodes to <b>al&ice; the ampersand is sent as %26 because a plain one would end the
  // parameter.
  const Reply r =
      Get(base(),
          "/sms_excel/excel_resellerInfo.asp?UserName=%3Cb%3Eal%26ice&ResellerDomain=reseller.example.net");
  ASSERT_EQ(r.status, 200);
  EXPECT_NE(r.contentType.find("text/html"), std::string::npos);
  EXPECT_NE(r.body.find("&lt;b&gt;al&amp;ice"), std::string::npos) << r.body;
  // Finding the escaped form is not enough, since a raw copy could stand elsewhere on the page.
  EXPECT_EQ(r.body.find("<b>al"), std::string::npos);
  EXPECT_NE(r.body.find("reseller.example.net"), std::string::npos);
  EXPECT_EQ(r.body.find("not served"), std::string::npos);

  // An empty user name still gets a page. The domain decodes to "x" with its quotes, which must be
  // escaped as well, and as an unknown domain it brings the "not served" text that the first page
  // lacks.
  const Reply empty = Get(base(), "/sms_excel/excel_resellerInfo.asp?UserName=&ResellerDomain=%22x%22");
  EXPECT_NE(empty.body.find("&quot;x&quot;"), std::string::npos);
  EXPECT_NE(empty.body.find("not served"), std::string::npos);
}

}  // namespace
}  // namespace vlrs::sim::testing
