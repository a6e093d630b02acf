/*
 * Checks how a request body is put together as name=value text for the gateway. The add calls
 * chain on one object and append to the same text, so the order of the calls is the order of the
 * pairs. Text goes in as UTF-8 and comes out as Windows-1252 bytes, which only some of the calls
 * percent-escape. A fixed time and scripted random values make the scrambled password repeatable.
 */
#include "gateway/request_body.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/runtime_error.h"
#include "ports/clock.h"
#include "shell/context.h"

namespace vlrs {
namespace {

const LocalDateTime kExampleTime{2026, 12, 18, 1, 5, 30};

TEST(RequestBody, WritesPairsInOrderTheFirstWithoutAmpersand) {
  RequestBody body;
  body.add("b", "2").add("a", "1").addEncoded("msg", "hi there&").addVersion(kVersion10);
  EXPECT_EQ(body.text(), "b=2&a=1&msg=hi+there%26&ver=1.0");
}

TEST(RequestBody, EmptyValuesStillWriteTheirPair) {
  RequestBody body;
  body.add("a", "").addEncoded("b", "");
  EXPECT_EQ(body.text(), "a=&b=");
}

TEST(RequestBody, IsComposedInTheGatewaysCodePage) {
  RequestBody body;
  // A value as given: UTF-8 in, Windows-1252 bytes out, "?" where the code page has no character.
  body.addUser(" J\xC3\xBCrgen ").add("note", "5 \xE2\x82\xAC \xE2\x9C\x93");
  // The text is converted first and escaped after: ü becomes the byte FC and then %FC, € becomes
  // %80. The check mark has no byte and \xFF is not valid UTF-8, so both end as %3F. appendRaw
  // converts as well but does not escape.
  body.addEncoded("msg", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xE2\x9C\x93 \xFF").appendRaw("&x=\xC3\xA9");
  EXPECT_EQ(body.text(),
            "user=J\xFCrgen&note=5 \x80 ?&msg=Gr%FC%DF+%80+%3F+%3F&x=\xE9");
}

TEST(RequestBody, CommonFields) {
  ScriptedRandom random({0.5});
  RequestBody body;
  body.addUser("  bob smith ").addPasswd(" abc ", kExampleTime, random).addResellerDomain("sms.example.com");
  // The user name is trimmed but not encoded.
  EXPECT_EQ(body.text(), "user=bob smith&passwd=p%0Dpp%02&ResellerDomain=sms%2Eexample%2Ecom");
}

TEST(RequestBody, CredentialsComeFromTheContext) {
  Context context;
  context.setClock(std::make_unique<FixedClock>(kExampleTime));
  context.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.5}));
  context.state.UserName = " bob ";
  context.state.Password = "abc";
  RequestBody body;
  body.addCredentials(context).addVersion(kVersion13);
  EXPECT_EQ(body.text(), "user=bob&passwd=p%0Dpp%02&ver=1.3");
}

TEST(RequestBody, UnscrambledPasswordMatchesTheRawForm) {
  RequestBody helper;
  // The outer blanks go and the inner one becomes a plus, which makes this equal to the raw pairs
  // below.
  helper.add("user", "bob").addUnscrambledPasswd(" a b ");
  RequestBody raw;
  raw.add("user", "bob").appendRaw("&passEncode=No&passwd=").appendRaw("a+b");
  EXPECT_EQ(helper.text(), raw.text());
  EXPECT_EQ(helper.text(), "user=bob&passEncode=No&passwd=a+b");
}

TEST(RequestBody, ScramblerErrorsReachTheCaller) {
  ScriptedRandom random;
  RequestBody body;
  EXPECT_THROW(body.addPasswd("\u00FF", kExampleTime, random), RuntimeError);
}

TEST(RequestBody, ReleaseHandsOverTheText) {
  RequestBody body(64);
  body.add("a", "1");
  EXPECT_EQ(body.release(), "a=1");
}

}  // namespace
}  // namespace vlrs
