// The executable's command line, first line, loopback-only binding and clean stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "sim_fixture.h"

namespace vlrs::sim::testing {
namespace {

// The domain can be replaced so that a test can log in to a simulator started with another
// reseller domain.
std::string LoginBody(std::string_view user, std::string_view password, std::string_view domain = kDomain) {
  return "user=" + std::string(user) + "&passwd=" + ScrambledField(password) + DomainField(domain);
}

TEST(SimProcessTest, PrintsItsBaseAddressFirstAndStopsCleanlyOnSigterm) {
  SimProcess sim({"--listen", "127.0.0.1:0", "--account", "alice:secret"});
  // Port 0 asks the system for a free port. The pattern doesn't allow a leading zero, so the
  // printed address must have the real port and not the 0 that was asked for.
  ASSERT_TRUE(std::regex_match(sim.baseUrl(), std::regex(R"(http://127\.0\.0\.1:[1-9][0-9]*)")))
      << sim.baseUrl();
  EXPECT_EQ(Post(sim.baseUrl(), "/SMS_Excel/LoginCheck.asp", LoginBody("alice", "secret")).body, "000");
  EXPECT_EQ(sim.stop(SIGTERM), 0);
}

TEST(SimProcessTest, StopsCleanlyOnSigint) {
  // No account is given: the simulator must start and stop without one.
  SimProcess sim({"--listen", "127.0.0.1:0"});
  ASSERT_FALSE(sim.baseUrl().empty());
  EXPECT_EQ(sim.stop(SIGINT), 0);
}

TEST(SimProcessTest, TwoGatewaysGetTheirOwnPorts) {
  SimProcess a({"--listen", "127.0.0.1:0"});
  // Both processes run at the same time, so equal addresses would mean that one of them isn't
  // reachable.
  SimProcess b({"--listen", "127.0.0.1:0"});
  ASSERT_FALSE(a.baseUrl().empty());
  EXPECT_NE(a.baseUrl(), b.baseUrl());
}

TEST(SimProcessTest, AFixedPortThatIsTakenFailsWithExitCode1) {
  SimProcess a({"--listen", "127.0.0.1:0"});
  ASSERT_GT(a.port(), 0);
  // The first process still holds the port here. Failing to bind has exit code 1, apart from the 2
  // used for bad options, and prints nothing to standard output, where the base address would be
  // expected.
  const RunResult r = RunSim({"--listen", "127.0.0.1:" + std::to_string(a.port())});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot bind"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

struct BadArgs {
  const char* name;
  std::vector<std::string> args;
  // A piece of the expected error text, enough to tell which check refused the options.
  const char* message;
};

TEST(SimProcessTest, RefusesBadOptionsWithExitCode2) {
  const std::vector<BadArgs> cases = {
      {"any address", {"--listen", "0.0.0.0:0"}, "127.0.0.1 only"},
      {"another interface", {"--listen", "192.168.1.10:8080"}, "127.0.0.1 only"},
      {"host name", {"--listen", "localhost:0"}, "127.0.0.1 only"},
      {"IPv6 any", {"--listen", "[::]:0"}, "127.0.0.1 only"},
      {"no port", {"--listen", "127.0.0.1"}, "HOST:PORT"},
      {"port out of range", {"--listen", "127.0.0.1:70000"}, "0 to 65535"},
      {"unknown option", {"--port", "80"}, "unknown option"},
      {"missing value", {"--account"}, "needs a value"},
      {"account without password", {"--account", "alice"}, "user:password"},
      {"negative balance", {"--account", "alice:pw:-5"}, "balance"},
      {"blocked not a flag", {"--account", "alice:pw:5:maybe"}, "blocked"},
      {"same user twice", {"--account", "alice:a", "--account", "alice:b"}, "twice"},
      {"missing accounts file", {"--accounts", "/nonexistent/accounts.txt"}, "cannot read"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunSim(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << c.name;
    // Errors and usage go to the error stream, so a caller that reads the address from standard
    // output finds nothing there.
    EXPECT_TRUE(r.out.empty()) << c.name;
  }
}

TEST(SimProcessTest, HelpPrintsUsage) {
  const RunResult r = RunSim({"--help"});
  // Asked for, the usage text is a normal result: it goes to standard output with exit code 0,
  // unlike after a bad option.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("usage: vlrs-gateway-sim"), std::string::npos);
}

TEST(SimProcessTest, ReadsAccountsFromAFile) {
  const auto file =
      std::filesystem::temp_directory_path() / ("sim-accounts-" + std::to_string(getpid()) + ".txt");
  {
    // Binary mode writes the mixed line ends as given. The comment, the empty line and the line of
    // spaces must be skipped, and the block closes the file before the simulator reads it.
    std::ofstream out(file, std::ios::binary);
    out << "# test accounts\r\n\nalice:secret:5:0:ALPHA\r\n  \nbob:pw:0\n";
  }
  SimProcess sim({"--listen=127.0.0.1:0", "--accounts", file.string(), "--account", "carol:c"});
  // Relies on the file having been read by the time the constructor returns.
  std::filesystem::remove(file);
  ASSERT_FALSE(sim.baseUrl().empty());
  EXPECT_EQ(Post(sim.baseUrl(), "/SMS_Excel/LoginCheck.asp", LoginBody("alice", "secret")).body, "000");
  // The password is right, but bob's balance is 0, which the page answers with "001".
  EXPECT_EQ(Post(sim.baseUrl(), "/SMS_Excel/LoginCheck.asp", LoginBody("bob", "pw")).body, "001");
  EXPECT_EQ(Post(sim.baseUrl(), "/SMS_Excel/LoginCheck.asp", LoginBody("carol", "c")).body, "000");
  // Accounts from the file and from the command line are combined; carol gave no balance and has
  // the default of 1000.
  EXPECT_EQ(Get(sim.baseUrl(), "/_sim/balances?format=lines").body, "alice=5\nbob=0\ncarol=1000\n");
}

TEST(SimProcessTest, AFileWithABadLineNamesTheLine) {
  const auto file = std::filesystem::temp_directory_path() / ("sim-bad-" + std::to_string(getpid()) + ".txt");
  {
    std::ofstream out(file);
    out << "alice:secret\nbroken\n";
  }
  const RunResult r = RunSim({"--accounts", file.string()});
  std::filesystem::remove(file);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find(":2:"), std::string::npos) << r.err;
}

TEST(SimProcessTest, ServesTheResellerDomainItIsGiven) {
  SimProcess sim(
      {"--listen", "127.0.0.1:0", "--account", "alice:secret", "--reseller-domain", "sms.example.org"});
  EXPECT_EQ(
      Post(sim.baseUrl(), "/SMS_Excel/LoginCheck.asp", LoginBody("alice", "secret", "sms.example.org")).body,
      "000");
  // The given domain replaces the default one: the same user and password with the usual test
  // domain now get "002".
  EXPECT_EQ(Post(sim.baseUrl(), "/SMS_Excel/LoginCheck.asp", LoginBody("alice", "secret")).body, "002");
}

}  // namespace
}  // namespace vlrs::sim::testing
