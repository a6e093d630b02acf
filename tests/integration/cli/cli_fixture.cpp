/*
 * Keeps one gateway process running for a test suite and runs `vlrs` against it. SetUpTestSuite
 * starts the gateway and reads its address from the first line it prints; SetUp then resets it
 * through control before each test. vlrsAs adds the account options and goes through vlrs, which
 * adds the address and folders and runs the child. outbox fetches what was sent through control
 * and parses it.
 */
#include "cli_fixture.h"

#include <httplib.h>

#include <ctime>
#include <fstream>

#include "shell/build_constants.h"

namespace vlrs::testing {

namespace {

// Owned here from SetUpTestSuite to TearDownTestSuite; null means that none is running.
ChildProcess* gGateway = nullptr;
// Stays empty when the gateway did not report in time, which SetUp turns into a failure.
std::string gGatewayUrl;

const std::vector<std::string> kIsolated = {
    "VLRS_PASSWORD", "VLRS_PROXY_PASSWORD", "VLRS_GATEWAY_URL", "http_proxy", "HTTP_PROXY", "https_proxy",
    "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY",
    // Off the developer's session bus, so a stored proxy password never reaches the real keyring.
    "DBUS_SESSION_BUS_ADDRESS"};

// Undoes the backslash escapes of an outbox field: a backslash and n become a line break, and two
// backslashes become one. A backslash at the very end has nothing to escape and is kept.
std::string Unescape(const std::string& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\' || i + 1 == v.size()) {
      out += v[i];
      continue;
    }
    const char c = v[++i];
    if (c == 'n')
      out += '\n';
    else if (c == 'r')
      out += '\r';
    else if (c == 't')
      out += '\t';
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string VlrsPath() {
#ifdef VLRS_CLI_PATH
  return VLRS_CLI_PATH;
#else
  const std::filesystem::path sim = VLRS_GATEWAY_SIM_PATH;
  // Goes from the gateway's file to its folder and two folders further up, then down to the tool.
  return (sim.parent_path().parent_path().parent_path() / "src" / "cli" / "vlrs").string();
#endif
}

void CliTest::SetUpTestSuite() {
  if (gGateway != nullptr) return;
  // bob has two sender IDs of his own; broke has no credits.
  gGateway = new ChildProcess({VLRS_GATEWAY_SIM_PATH, "--listen", "127.0.0.1:0", "--reseller-domain",
                               DefaultBuildConstants().resellerDomain, "--account",
                               "bob:abc:150:0:ALPHA,BETA", "--account", "broke:pw:0"},
                              {kIsolated, {}});
  // Port 0 lets the system choose a free port, so the address is known only from this line.
  if (auto line = gGateway->readLine(std::chrono::seconds(20))) gGatewayUrl = *line;
}

void CliTest::TearDownTestSuite() {
  delete gGateway;
  gGateway = nullptr;
  gGatewayUrl.clear();
}

const std::string& CliTest::gatewayUrl() {
  return gGatewayUrl;
}

void CliTest::SetUp() {
  if (!std::filesystem::exists(VlrsPath())) GTEST_SKIP() << "vlrs is not built: " << VlrsPath();
  ASSERT_FALSE(gatewayUrl().empty()) << "the local gateway did not start";
  ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
  configDir_ = dir() / "config";
  passwordFile_ = dir() / "password";
  WriteAll(passwordFile_, std::string(kPassword) + "\n");
}

ProcessResult CliTest::vlrs(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env, const std::string& input) {
  // These options come before the command, so callers can put others such as --yes in front of it
  // too.
  std::vector<std::string> all = {VlrsPath(), "--gateway", gatewayUrl(), "--config-dir", configDir_.string()};
  all.insert(all.end(), args.begin(), args.end());
  // Each test keeps its own send journal, so an earlier test's lost answer never asks here.
  std::map<std::string, std::string> withState = {{"XDG_STATE_HOME", (dir() / "state").string()}};
  // Applied last, so a caller's value replaces the state folder set above.
  for (const auto& [name, value] : env) withState[name] = value;
  return RunProcess(all, {kIsolated, withState}, input);
}

ProcessResult CliTest::vlrsAs(const std::string& command, const std::vector<std::string>& args,
                              const std::map<std::string, std::string>& env) {
  std::vector<std::string> all = {command, "--user", kUser, "--password-file", passwordFile_.string()};
  all.insert(all.end(), args.begin(), args.end());
  return vlrs(all, env);
}

std::string CliTest::control(const std::string& method, const std::string& path,
                             const std::string& body) const {
  httplib::Client client(gatewayUrl());
  auto reply = method == "GET" ? client.Get(path.c_str())
                               : client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
  // A request that fails gives an empty string, which outbox reads as no entries.
  return reply ? reply->body : std::string();
}

std::vector<OutboxEntry> CliTest::outbox() const {
  std::vector<OutboxEntry> entries;
  const std::string lines = control("GET", "/_sim/outbox?format=lines");
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    OutboxEntry entry;
    std::size_t field = start;
    while (field < end) {
      std::size_t tab = lines.find('\t', field);
      // The search runs through the whole text, so the tab found may belong to a later line; the
      // field then ends with its own line.
      if (tab == std::string::npos || tab > end) tab = end;
      const std::string kv = lines.substr(field, tab - field);
      const auto eq = kv.find('=');
      // Splits at the first = only, so a message may contain others. Unescaping after the split
      // keeps a tab or line break inside a message from cutting it.
      if (eq != std::string::npos) entry[kv.substr(0, eq)] = Unescape(kv.substr(eq + 1));
      field = tab + 1;
    }
    if (!entry.empty()) entries.push_back(entry);
    start = end + 1;
  }
  return entries;
}

std::filesystem::path CliTest::writeCsv(const std::string& name,
                                        const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  const std::filesystem::path p = dir() / name;
  WriteAll(p, text);
  return p;
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break counts as well.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find(part) != std::string::npos) found.push_back(line);
    start = end + 1;
  }
  return found;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string TodayDayText() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  // Months count from 0 and years from 1900 in std::tm. Nothing is padded, so March 7 starts with
  // 3/7.
  return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
         std::to_string(local.tm_year + 1900);
}

}  // namespace vlrs::testing
