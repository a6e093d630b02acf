// The resend check as the engines ask it: right before the post, with the default pointer, and on a
// No nothing is posted and the run ends as cancelled.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gateway/journaling_http_client.h"
#include "submit_fixture.h"

namespace vlrs::testing {
namespace {

// Asks on every call and keeps the page and body it was shown, so a test can compare them with
// what was posted.
class AlwaysAsks : public ResendCheck {
 public:
  std::optional<std::string> resendQuestion(std::string_view page, std::string_view body) override {
    pages.emplace_back(page);
    bodies.emplace_back(body);
    return std::string("Send again?");
  }
  std::vector<std::string> pages;
  std::vector<std::string> bodies;
};

class ResendCheckTest : public SubmitTest {
 protected:
  ResendCheckTest() {
    number("A2", 9800000002);
    number("A3", 9800000003);
    SendChecks checks;
    // The checks take an address, so the fixture owns the object. As a member it is already
    // constructed when this body runs.
    checks.resend = &check;
    useEngines(std::move(checks));
  }
  AlwaysAsks check;
};

TEST_F(ResendCheckTest, ANoPostsNothingAndEndsTheRunCancelledWithTheNotSentAgainBox) {
  // Starts under the hourglass so that the default pointer seen at the question proves the run
  // changed it.
  ui->setPointer(ui::Pointer::Hourglass);
  ui->queueAnswer(ui::Answer::No);
  const SendOutcome outcome = form->SendSMS();
  ASSERT_EQ(check.pages.size(), 1u);
  EXPECT_EQ(check.pages[0], kPageSendBulk);
  EXPECT_TRUE(check.bodies[0].starts_with("mobilenumber=9800000002,9800000003")) << check.bodies[0];
  EXPECT_TRUE(http->sends().empty()) << "No must send nothing";
  // Two boxes in this order: the question, then the notice that nothing was sent again.
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Send again?", std::string(kNotSentAgainReply)}));
  EXPECT_EQ(ui->boxPointers.front(), ui::Pointer::Default) << "the question never comes under the hourglass";
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Cancelled);
  EXPECT_FALSE(outcome.posted());
  expectCleanEnd();
}

// The body posted after a Yes must equal the one the check was shown, so nothing may alter the
// request between question and post.
TEST_F(ResendCheckTest, AYesPostsTheBodyTheCheckSaw) {
  ui->queueAnswer(ui::Answer::Yes);
  const SendOutcome outcome = form->SendSMS();
  ASSERT_EQ(check.bodies.size(), 1u);
  EXPECT_EQ(onlySend().body, check.bodies[0]);
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Posted);
  EXPECT_EQ(outcome.accepted, 2);
  EXPECT_EQ(outcome.gatewayReply, "000");
  EXPECT_EQ(ui->lastBox().text, "2 SMS Messages Sent");
}

}  // namespace
}  // namespace vlrs::testing
