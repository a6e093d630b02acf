// Wrong usage ends with status 2 and the usage text; --help exists for every command.
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace vlrs::testing {
namespace {

// Adds nothing to CliTest; it only gives these tests a suite name of their own.
class CliUsageTest : public CliTest {};

TEST_F(CliUsageTest, WrongUsageEndsWithStatusTwoAndTheUsageText) {
  // Both texts are looked for inside stderr, not compared with all of it, so a short piece such as
  // "excludes" or "vlrs: " is enough where the rest of the wording does not matter.
  struct Case {
    std::vector<std::string> args;
    const char* error;
    const char* usage;
  };
  // Most send rows carry all the other options a send needs, so that the one fault under test is
  // what gets reported. A word that names no command, such as frobnicate, gets the top-level
  // usage, while a fault after a command gets that command's own.
  const std::vector<Case> cases = {
      {{}, "vlrs: A subcommand is required", "Usage: vlrs [OPTIONS] SUBCOMMAND"},
      {{"frobnicate"}, "vlrs: ", "Usage: vlrs [OPTIONS] SUBCOMMAND"},
      {{"login", "--user", "bob", "--bogus"}, "--bogus", "Usage: vlrs login"},
      {{"login"}, "vlrs: --user is required", "Usage: vlrs login"},
      {{"--yes", "--no", "modes"}, "vlrs: --yes excludes --no", "Usage:"},
      {{"proxy", "--host", "h"},
       "vlrs: --host, --port, --proxy-user and --proxy-password-file go with --type named",
       "Usage: vlrs proxy"},
      {{"proxy", "--type", "socks"}, "--type", "Usage: vlrs proxy"},
      {{"send", "book.xlsx", "--user", "bob", "--mobile-column", "A", "--message", "hi"},
       "vlrs: give the rows: --start N --end M, or --rows TEXT",
       "Usage: vlrs send"},
      {{"send", "book.xlsx", "--user", "bob", "--mobile-column", "A", "--rows", "2", "--start", "2", "--end",
        "3", "--message", "hi"},
       "excludes",
       "Usage: vlrs send"},
      {{"send", "book.xlsx", "--user", "bob", "--mobile-column", "A", "--rows", "2"},
       "vlrs: give the message: --message TEXT or --message-file F",
       "Usage: vlrs send"},
      {{"send", "book.xlsx", "--user", "bob", "--mobile-column", "A", "--rows", "2", "--message", "hi",
        "--schedule", "tomorrow", "--title", "Reminders"},
       "vlrs: --schedule tomorrow: give a valid \"MM/DD/YYYY hh:mm AM/PM\"",
       "Usage: vlrs send"},
      {{"send", "book.xlsx", "--user", "bob", "--mobile-column", "A", "--rows", "2", "--message", "hi",
        "--schedule", "12/18/2030 10:03 AM", "--title", "Reminders"},
       "on a five-minute step",
       "Usage: vlrs send"},
      {{"send", "book.xlsx", "--user", "bob", "--mobile-column", "4", "--rows", "2", "--message", "hi"},
       "vlrs: --mobile-column 4: give a column by its letters",
       "Usage: vlrs send"},
      {{"templates", "--user", "bob", "save", "Greeting"},
       "vlrs: templates save needs --message TEXT",
       "Usage:"},
      {{"jobs", "--user", "bob", "reschedule", "3"}, "--at", "Usage:"},
  };
  for (const Case& c : cases) {
    std::string name;
    // The joined arguments label a failure with its command line; the first case, which has none,
    // gets an empty label.
    for (const auto& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    const ProcessResult r = vlrs(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, c.error)) << r.err;
    EXPECT_TRUE(Contains(r.err, c.usage)) << r.err;
    // Nothing may reach stdout, so a caller reading the output never takes an error for a result.
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST_F(CliUsageTest, AGatewayAddressThatIsNoneIsWrongUsage) {
  const ProcessResult r = RunProcess({VlrsPath(), "--gateway", "ftp://example.net", "modes"}, {});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Contains(r.err, "vlrs: --gateway ftp://example.net: ")) << r.err;
  // The bad option stands before the subcommand, yet the usage shown is that of modes.
  EXPECT_TRUE(Contains(r.err, "Usage: vlrs modes")) << r.err;

  // The same address from the environment is no usage fault of the command line.
  const ProcessResult fromEnvironment =
      RunProcess({VlrsPath(), "modes"}, {{}, {{"VLRS_GATEWAY_URL", "ftp://example.net"}}});
  // The status tells the two sources apart: 2 for the option, 1 for the variable, whose error
  // names the variable and its value.
  EXPECT_EQ(fromEnvironment.exitCode, 1);
  EXPECT_TRUE(Contains(fromEnvironment.err, "vlrs: VLRS_GATEWAY_URL=ftp://example.net: "))
      << fromEnvironment.err;
}

TEST_F(CliUsageTest, EveryCommandHasItsHelp) {
  // The same list stands again below for the top-level help, so a new command has to be added to
  // both.
  for (const char* command :
       {"login", "balance", "modes", "proxy", "send", "report", "jobs", "templates", "fill", "demo"}) {
    SCOPED_TRACE(command);
    const ProcessResult r = vlrs({command, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Help that was asked for goes to stdout with status 0, unlike the usage text after an error,
    // which goes to stderr.
    EXPECT_TRUE(Contains(r.out, std::string("Usage: vlrs ") + command)) << r.out;
  }
  const ProcessResult top = vlrs({"--help"});
  EXPECT_EQ(top.exitCode, 0);
  for (const char* command :
       {"login", "balance", "modes", "proxy", "send", "report", "jobs", "templates", "fill", "demo"}) {
    // The line break, the two spaces and the space after the name pin the match to an entry in the
    // command list, so the word "jobs" inside some description does not count.
    EXPECT_TRUE(Contains(top.out, std::string("\n  ") + command + " ")) << command;
  }
}

}  // namespace
}  // namespace vlrs::testing
