// `vlrs login`, `balance`, `modes`, `proxy` and `templates` against the local gateway, and where the
// password comes from.
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "integration/transport/loopback.h"

namespace vlrs::testing {
namespace {

// Runs the account commands as child processes and checks their exit status, the message lines
// they print and, for proxy settings and templates, what a later command reads back. The fixture
// resets the gateway and gives each test its own settings folder, so state is carried from one
// command to the next within a test and the order of the steps matters. Runs through vlrsAs log in
// as bob with the password file; runs through plain vlrs name their own account options or need
// none.
class CliAccountTest : public CliTest {};

TEST_F(CliAccountTest, LoginAndBalanceReportTheFormsBoxes) {
  // Login is compared as the whole of standard output, so one extra line fails it. The balance run
  // is only searched for its line; the 150 is the credit the fixture's --account option gives bob.
  const ProcessResult login = vlrsAs("login", {});
  EXPECT_EQ(login.exitCode, 0) << login.err;
  EXPECT_EQ(login.out, "DOZ_Izazureduru: Logged in successfully\n");

  const ProcessResult balance = vlrsAs("balance", {});
  EXPECT_EQ(balance.exitCode, 0) << balance.err;
  EXPECT_EQ(LinesWith(balance.out, "DOZ_Izazureduru: Your credit balance is 150").size(), 1u) << balance.out;
}

TEST_F(CliAccountTest, RefusedLoginsEndWithStatusOne) {
  // Replaces the right password that SetUp wrote. The file belongs to this test alone, and vlrsAs
  // passes the same path, so both commands below now log in with the wrong one.
  WriteAll(passwordFile(), "wrong\n");
  for (const char* command : {"login", "balance"}) {
    SCOPED_TRACE(command);
    const ProcessResult r = vlrsAs(command, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: Invalid Password").size(), 1u) << r.out;
    EXPECT_TRUE(Contains(r.err, "vlrs: not logged in")) << r.err;
  }
  // The password is right here and the account has no credits, so the refusal comes from the
  // balance. It cannot go through vlrsAs, which names bob and the file that now holds the wrong
  // password.
  const ProcessResult broke = vlrs({"login", "--user", "broke"}, {{"VLRS_PASSWORD", "pw"}});
  EXPECT_EQ(broke.exitCode, 1);
  EXPECT_EQ(
      LinesWith(broke.out, "DOZ_Izazureduru: No Balance. Please buy SMS credits from DOZ_Izazureduru").size(),
      1u)
      << broke.out;
}

TEST_F(CliAccountTest, ThePasswordComesFromAFileTheEnvironmentOrNowhere) {
  // The fixture strips VLRS_PASSWORD from the inherited environment; the map given here puts it
  // back for this one run.
  const ProcessResult fromEnvironment = vlrs({"login", "--user", kUser}, {{"VLRS_PASSWORD", kPassword}});
  EXPECT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.err;

  // Standard input is a pipe here, so nobody can be asked.
  const ProcessResult none = vlrs({"login", "--user", kUser}, {}, "abc\n");
  EXPECT_EQ(none.exitCode, 1);
  // The piped input was bob's real password, so this failure shows that piped text is not taken as
  // an answer. The whole of standard error is compared.
  EXPECT_EQ(none.err,
            "vlrs: no password for bob: give --password-file F or set VLRS_PASSWORD (standard input is not a "
            "terminal to ask on)\n");
  EXPECT_TRUE(none.out.empty()) << none.out;

  const ProcessResult missingFile =
      vlrs({"login", "--user", kUser, "--password-file", (dir() / "none").string()});
  EXPECT_EQ(missingFile.exitCode, 1);
  EXPECT_TRUE(Contains(missingFile.err, "vlrs: cannot read the password file")) << missingFile.err;
}

TEST_F(CliAccountTest, AGatewayThatDoesNotAnswerEndsTheLoginEvenWithYes) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
  // Calls RunProcess directly because vlrs() would pass the running gateway's address. The proxy
  // variables are removed so that the request goes to the closed port itself, and the time limit
  // turns an endless retry into a failed check.
  const ProcessResult r =
      RunProcess({VlrsPath(), "--gateway", closed, "--config-dir", (dir() / "c").string(), "--yes", "login",
                  "--user", kUser, "--password-file", passwordFile().string()},
                 {{"http_proxy", "https_proxy", "all_proxy", "no_proxy"}, {}}, "", std::chrono::seconds(60));
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1);
  // Yes opens the proxy form once (left unchanged), the retry's question gets No.
  EXPECT_EQ(LinesWith(r.out,
                      "DOZ_Izazureduru: No Response!!! / Please Check Your Proxy Settings & Internet "
                      "Connection!!! / Do You Want To Edit Proxy Settings?")
                .size(),
            2u)
      << r.out;
  EXPECT_TRUE(Contains(r.err, "vlrs: no reply from the gateway at " + closed)) << r.err;
}

TEST_F(CliAccountTest, ModesAreDownloadedAndListed) {
  const ProcessResult r = vlrs({"modes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: Mode of submissions has been downloaded").size(), 1u) << r.out;
  EXPECT_EQ(LinesWith(r.out, "L-Microsoft Excel").size(), 1u) << r.out;
}

TEST_F(CliAccountTest, ProxySettingsAreShownAndChangedThroughTheForm) {
  const ProcessResult shown = vlrs({"proxy"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  // A settings folder that nothing has written to yet gives this default.
  EXPECT_EQ(shown.out, "Connection: Proxy config from registry\n");

  WriteAll(dir() / "proxy-password", "pr0xy-secret\n");
  const ProcessResult named =
      vlrs({"proxy", "--type", "named", "--host", "127.0.0.1", "--port", "3128", "--proxy-user", "pu",
            "--proxy-password-file", (dir() / "proxy-password").string()});
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.out, "Proxy settings saved: Use proxy list\n");
  // The saved values come back in a new process, with the password shown only as set, and the
  // check below makes sure its text is not in the settings file.
  EXPECT_EQ(vlrs({"proxy"}).out,
            "Connection: Use proxy list\nHost: 127.0.0.1\nPort: 3128\nUser name: pu\nPassword: (set)\n");
  EXPECT_FALSE(Contains(ReadAll(dir() / "config" / "settings.ini"), "pr0xy-secret"));

  // The options put after `proxy`, and the one line each refusal must leave on standard error.
  struct Case {
    std::vector<std::string> args;
    const char* errLine;
  };
  // Covers a missing host and the edges of the port range: 0 is just below it and 65536 just above
  // 65535. 123456 has six characters, so it meets the length limit and gets a different message.
  for (const Case& c :
       {Case{{"--type", "named", "--port", "3128"}, "DOZ_Izazureduru: Invalid Proxy Name/Address"},
        Case{{"--type", "named", "--host", "h", "--port", "0"}, "DOZ_Izazureduru: Invalid Proxy Port"},
        Case{{"--type", "named", "--host", "h", "--port", "65536"}, "DOZ_Izazureduru: Invalid Proxy Port"},
        Case{{"--type", "named", "--host", "h", "--port", "123456"},
             "vlrs: --port takes at most 5 characters (the form's txtPort box)"}}) {
    std::vector<std::string> args = {"proxy"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = vlrs(args);
    EXPECT_EQ(r.exitCode, 1) << c.errLine;
    EXPECT_EQ(LinesWith(r.err, c.errLine).size(), 1u) << r.err;
  }
  // Nothing of the refused attempts was saved.
  EXPECT_EQ(LinesWith(vlrs({"proxy"}).out, "Host: 127.0.0.1").size(), 1u);
  // A port of five digits, up to the last one, is taken and kept.
  EXPECT_EQ(vlrs({"proxy", "--type", "named", "--host", "127.0.0.1", "--port", "65535"}).exitCode, 0);
  EXPECT_EQ(LinesWith(vlrs({"proxy"}).out, "Port: 65535").size(), 1u);

  // Switching to a direct connection also drops the host and port lines from what is shown.
  EXPECT_EQ(vlrs({"proxy", "--type", "direct"}).exitCode, 0);
  EXPECT_EQ(vlrs({"proxy"}).out, "Connection: Directly connect to the Internet\n");
}

// Each step builds on the one before: save, list, decline the deletion, confirm it, then find the
// template gone.
TEST_F(CliAccountTest, TemplatesAreSavedListedAndDeletedOnTheGateway) {
  const ProcessResult saved = vlrsAs("templates", {"save", "Greeting", "--message", "Dear #B#, hello"});
  EXPECT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(LinesWith(saved.out, "DOZ_Izazureduru: Message Saved Successfully!!!").size(), 1u) << saved.out;

  const ProcessResult listed = vlrsAs("templates", {"list"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  // The placeholder #B# is listed as it was saved, not filled in. The sender IDs are those the
  // fixture gives bob.
  EXPECT_EQ(listed.out,
            "DOZ_Izazureduru: Logged in successfully\nGreeting: Dear #B#, hello\nSender IDs: ALPHA, BETA\n");

  // Here --no stands before the command, while vlrsAs puts the command first, so the account
  // options are written out. A declined question ends with status 1.
  const ProcessResult kept = vlrs({"--no", "templates", "--user", kUser, "--password-file",
                                   passwordFile().string(), "delete", "Greeting"});
  EXPECT_EQ(kept.exitCode, 1);
  EXPECT_EQ(LinesWith(kept.err, "DOZ_Izazureduru: Do You Really Want To Delete 'Greeting'").size(), 1u)
      << kept.err;

  // This succeeds only if the declined run above left the template on the gateway.
  const ProcessResult deleted = vlrs({"--yes", "templates", "--user", kUser, "--password-file",
                                      passwordFile().string(), "delete", "Greeting"});
  EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
  EXPECT_EQ(LinesWith(deleted.out, "DOZ_Izazureduru: Successfully Deleted!!!").size(), 1u) << deleted.out;

  const ProcessResult gone = vlrsAs("templates", {"delete", "Greeting"});
  EXPECT_EQ(gone.exitCode, 1);
  EXPECT_TRUE(Contains(gone.err, "vlrs: there is no template named Greeting")) << gone.err;
  // Without a subcommand the templates are listed, as with `list`.
  EXPECT_EQ(vlrsAs("templates", {}).out,
            "DOZ_Izazureduru: Logged in successfully\nNo saved templates.\nSender IDs: ALPHA, BETA\n");
}

}  // namespace
}  // namespace vlrs::testing
