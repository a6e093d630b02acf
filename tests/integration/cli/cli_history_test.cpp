// The send journal seen from `vlrs`: a send whose answer was lost asks before the same numbers go
// again, and `vlrs history` lists what was submitted with its state.
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace vlrs::testing {
namespace {

// Takes one send of a two-row book through three rounds: the first meets an armed empty reply, the
// second is answered --no and the third --yes. After each round the test reads the exit code, the
// printed text and the gateway's outbox, and it ends by listing the journal. The rounds build on
// each other: the question in round two appears only because round one was lost, and the history
// needs both submissions.
class CliHistoryTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // looked up before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
    book_ = writeCsv("book.csv", {"Mobile,Name", "447700900001,Asha", "447700900002,Ben"});
  }
  ProcessResult send(const std::string& answer) {
    return vlrs({answer, "send", book_.string(), "--user", kUser, "--password-file", passwordFile().string(),
                 "--start", "2", "--end", "3", "--mobile-column", "A", "--message", "Hi #B#"});
  }
  std::filesystem::path book_;
};

TEST_F(CliHistoryTest, ALostAnswerAsksBeforeTheSameNumbersGoAgainAndHistoryShowsIt) {
  ASSERT_EQ(control("POST", "/_sim/faults", "page=SMS_Excel%2FSaveExcelData_V2.asp&kind=empty"), "ok\n");
  const ProcessResult lost = send("--yes");
  EXPECT_EQ(lost.exitCode, 1) << lost.out << lost.err;
  EXPECT_TRUE(Contains(lost.out, "Request/Response Failure!!!")) << lost.out;

  const ProcessResult refused = send("--no");
  EXPECT_EQ(refused.exitCode, 1) << refused.out << refused.err;
  EXPECT_EQ(LinesWith(refused.out, "2 mobile numbers of this submission were already submitted").size(), 1u)
      << refused.out;
  EXPECT_TRUE(outbox().empty());

  const ProcessResult again = send("--yes");
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(outbox().size(), 2u);

  const ProcessResult history = vlrs({"history"});
  ASSERT_EQ(history.exitCode, 0) << history.err;
  const std::vector<std::string> answered = LinesWith(history.out, "answered");
  const std::vector<std::string> noAnswer = LinesWith(history.out, "no answer");
  // Three runs leave one line of each state: the declined one submitted nothing and adds neither.
  EXPECT_EQ(answered.size(), 1u) << history.out;
  EXPECT_EQ(noAnswer.size(), 1u) << history.out;
  // Newest first: the answered send came last.
  EXPECT_LT(history.out.find("answered"), history.out.find("no answer")) << history.out;
  EXPECT_EQ(vlrs({"history", "--since", "not a date"}).exitCode, 2);
}

}  // namespace
}  // namespace vlrs::testing
