// `vlrs demo` on its own: a local gateway in the process, the sample workbook, a saved copy.
#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace vlrs::testing {
namespace {

// Runs `vlrs demo` with no account, gateway or workbook and checks the printed trail of one
// complete send: login, balance, ten messages, the new balance, the report and the saved copy. The
// numbers must agree: 1000 credits less 10 messages leaves 990.
TEST(CliDemoTest, SendsTheSampleWorkbookAndSavesACopy) {
  if (!std::filesystem::exists(VlrsPath())) GTEST_SKIP() << "vlrs is not built: " << VlrsPath();
  const ProcessResult r =
      RunProcess({VlrsPath(), "demo"}, {{"VLRS_GATEWAY_URL", "http_proxy", "https_proxy", "all_proxy"}, {}},
                 "", std::chrono::seconds(60));
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: Logged in successfully").size(), 1u) << r.out;
  EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: Your credit balance is 1000").size(), 1u) << r.out;
  EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: 10 SMS Messages Sent").size(), 1u) << r.out;
  EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: Your credit balance is 990").size(), 1u) << r.out;
  // The two spaces before "Dear" keep the report rows out of the count, since those have a single
  // space after the bar; otherwise there would be more than 10.
  EXPECT_EQ(LinesWith(r.out, "  Dear ").size(), 10u) << r.out;
  EXPECT_EQ(LinesWith(r.out, "  447700900101  Dear Alice Moreau, your due is 1,250.50").size(), 1u) << r.out;

  // The delivery report of today: its heading and one row per recipient.
  EXPECT_EQ(LinesWith(r.out, "  Mobile Number | ").size(), 1u) << r.out;
  EXPECT_EQ(LinesWith(r.out, "  447700900110 | VuzaDOZ | Dear Jonas Weber, your due is 505.10 | ").size(), 1u)
      << r.out;

  const auto saved = LinesWith(r.out, "Workbook copy saved to ");
  ASSERT_EQ(saved.size(), 1u) << r.out;
  const std::filesystem::path copy = saved[0].substr(std::string("Workbook copy saved to ").size());
  EXPECT_TRUE(std::filesystem::is_regular_file(copy)) << copy;
  EXPECT_NE(copy.parent_path(),
            std::filesystem::path(VLRS_TEST_DATA_DIR).parent_path().parent_path() / "examples");
  // Removes the copy's whole folder; the error_code form keeps a failed clean-up from throwing.
  std::error_code ec;
  std::filesystem::remove_all(copy.parent_path(), ec);
}

}  // namespace
}  // namespace vlrs::testing
