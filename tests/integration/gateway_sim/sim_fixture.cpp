/*
 * Supplies the gateway tests with request pieces, plain HTTP calls and one shared gateway process.
 * The field builders give form text that a test joins into a body for page(), and the answer comes
 * back as a Reply. SetUpTestSuite starts the process, and the address it prints is where the
 * suite's requests go. SetUp then resets the gateway and fixes its clock, so the tests share a
 * process but start from the same state; a derived fixture with its own SetUp has to call this
 * one.
 */
#include "sim_fixture.h"

#include "support/wall_clock.h"
#include "text_formats.h"

#include <httplib.h>
#include <signal.h>

#include "base/cp1252.h"
#include "gateway/password_scrambler.h"
#include "gateway/url_encode.h"
#include "ports/random.h"

namespace vlrs::sim::testing {

std::unique_ptr<SimProcess> SimSuite::process_;

// After the password come the credit, the blocked flag and the sender IDs; later fields may be
// left off. Tests compare replies with these exact values, such as alice's ALPHA before BETA.
std::vector<std::string> StandardAccountArgs() {
  return {"--account", "alice:secret:1000:0:ALPHA,BETA",  // the usual sender
          "--account", "bob:bobpw:0",                     // no credit
          "--account", "carol:carolpw:100:1",             // blocked
          "--account", "dave:davepw:3:0:DAVE",            // three credits
          "--account", "\xC3\xA9mile:p\xC3\xA4ss:50"};    // émile / päss: Windows-1252 on the wire
}

std::string ScrambledField(std::string_view password, double u) {
  ScriptedRandom random({u});
  return UrlEncode(ScramblePassword(password, kScrambleTime, random));
}

std::string Credentials(std::string_view user, std::string_view password) {
  // The user name goes in raw, so one holding & or = would split into other form fields.
  return "&user=" + Utf8ToCp1252(user) + "&passwd=" + ScrambledField(password);
}

std::string DomainField(std::string_view domain) {
  return "&ResellerDomain=" + UrlEncode(domain);
}

std::string CellDataPerEntry(const std::vector<Record>& records) {
  std::string out;
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (r > 0) out += '\x7F';
    for (std::size_t e = 0; e < records[r].size(); ++e) {
      const auto& [name, value] = records[r][e];
      // Records {A=1, B=2} and {A=3} become encode(A SOH 1), encode(STX B SOH 2), a bare DEL,
      // encode(A SOH 3).
      out += UrlEncode((e > 0 ? "\x02" : "") + name + "\x01" + value);
    }
  }
  return out;
}

std::string CellDataWhole(const std::vector<Record>& records) {
  std::string raw;
  for (std::size_t r = 0; r < records.size(); ++r) {
    if (r > 0) raw += '\x7F';
    for (std::size_t e = 0; e < records[r].size(); ++e) {
      if (e > 0) raw += '\x02';
      raw += records[r][e].first + "\x01" + records[r][e].second;
    }
  }
  // Encoding last puts the DEL between records through UrlEncode too, where CellDataPerEntry
  // leaves it a raw byte.
  return UrlEncode(raw);
}

namespace {

// No answer leaves ok false and status 0. An HTTP error such as 500 still sets ok, so success
// needs a look at status too.
Reply FromResult(const httplib::Result& result) {
  Reply reply;
  if (!result) return reply;
  reply.ok = true;
  reply.status = result->status;
  reply.body = result->body;
  reply.contentType = result->get_header_value("Content-Type");
  return reply;
}

httplib::Client ClientFor(const std::string& baseUrl) {
  httplib::Client client(baseUrl);
  client.set_connection_timeout(5);
  client.set_read_timeout(20);
  return client;
}

}  // namespace

Reply Post(const std::string& baseUrl, std::string_view path, std::string_view body,
           std::string_view contentType) {
  auto client = ClientFor(baseUrl);
  // The string copies supply the terminating NUL that a string_view does not promise, and they
  // live until the call returns.
  return FromResult(
      client.Post(std::string(path).c_str(), body.data(), body.size(), std::string(contentType).c_str()));
}

Reply Get(const std::string& baseUrl, std::string_view pathAndQuery) {
  auto client = ClientFor(baseUrl);
  return FromResult(client.Get(std::string(pathAndQuery).c_str()));
}

void SimSuite::SetUpTestSuite() {
  auto args = StandardAccountArgs();
  // Port 0 lets the system pick a free port, so test programs running side by side do not collide.
  args.insert(args.begin(), {"--listen", "127.0.0.1:0"});
  process_ = std::make_unique<SimProcess>(args);
}

void SimSuite::TearDownTestSuite() {
  if (process_) {
    // Requires the gateway to handle SIGTERM and exit with 0; dying of the signal would give 128 +
    // 15 = 143.
    EXPECT_EQ(process_->stop(SIGTERM), 0);
  }
  process_.reset();
}

void SimSuite::SetUp() {
  // The SimProcess constructor reports a failed start without throwing, so it shows only here. A
  // fatal failure in SetUp makes GoogleTest skip the test body.
  ASSERT_TRUE(process_ && !process_->baseUrl().empty());
  const Reply r = control("/_sim/reset");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.status, 200);
  // Today, but standing still: minutes left on a job cannot change while a test looks at it.
  ASSERT_EQ(control("/_sim/clock", {{"at", IsoMoment(vlrs::testing::MachineLocalNow())}}).status, 200);
}

const std::string& SimSuite::base() {
  return process_->baseUrl();
}

Reply SimSuite::page(std::string_view pagePath, std::string_view body) {
  return Post(base(), "/" + std::string(pagePath), body);
}

Reply SimSuite::control(std::string_view path, const std::map<std::string, std::string>& params) {
  auto client = ClientFor(base());
  // httplib encodes these pairs itself, so values are passed plain, unlike the ready-made body of
  // page().
  httplib::Params p(params.begin(), params.end());
  return FromResult(client.Post(std::string(path).c_str(), p));
}

Reply SimSuite::controlGet(std::string_view pathAndQuery) {
  return Get(base(), pathAndQuery);
}

Json SimSuite::outbox() {
  return Json::Parse(controlGet("/_sim/outbox").body);
}

Json SimSuite::requests() {
  return Json::Parse(controlGet("/_sim/requests").body);
}

long long SimSuite::balance(const std::string& user) {
  return Json::Parse(controlGet("/_sim/balances").body)[user].integer();
}

}  // namespace vlrs::sim::testing
