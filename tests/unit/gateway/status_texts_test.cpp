/*
 * Checks how a gateway reply code becomes a message for the user, and the wording of the notice
 * for a failed request. The lookup takes the reply together with the kind of request, since the
 * same code can have a text for one kind and none for another. One function reports a missing text
 * as empty, the other hands the reply back in its place.
 */
#include "gateway/status_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/text.h"

namespace vlrs {
namespace {

struct StatusCase {
  std::string reply;
  RequestKind kind;
  std::optional<std::string> text;
};

class StatusMapping : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusMapping, GivesTheFixedTextOrNothing) {
  const auto text = StatusText(GetParam().reply, GetParam().kind);
  // The text is copied into a std::string so that both sides are optionals of the same type;
  // nullopt means that the reply has no fixed text.
  EXPECT_EQ(text ? std::optional<std::string>(std::string(*text)) : std::nullopt, GetParam().text);
  // A delivery report's "005" gives its text here, while a send's "005" has none and comes back as
  // "005".
  EXPECT_EQ(StatusTextOrReply(GetParam().reply, GetParam().kind), GetParam().text.value_or(GetParam().reply));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusMapping,
    ::testing::Values(
        StatusCase{"001", RequestKind::Send, "No Balance. Please buy SMS credits from DOZ_Izazureduru"},
        StatusCase{"002", RequestKind::Login, "Invalid User Name"},
        StatusCase{"003", RequestKind::DeliveryReport, "Invalid Password"},
        StatusCase{"0110", RequestKind::Send, "Your account has been blocked"},
        StatusCase{"005", RequestKind::DeliveryReport, "Invalid Parameters"},
        StatusCase{"005", RequestKind::Send, std::nullopt},  // only the delivery reports know it
        StatusCase{"<ERROR>", RequestKind::Login, "Error occured while Logging to DOZ_Izazureduru"},
        StatusCase{"<ERROR>", RequestKind::Send, "Error occured while sending SMS messages"},
        StatusCase{"<ERROR>", RequestKind::DeliveryReport, "Error occured while retrieving delivery report"},
        // Success and no reply are the requesting command's own; the codes match as whole text only.
        StatusCase{"000", RequestKind::Send, std::nullopt}, StatusCase{"", RequestKind::Login, std::nullopt},
        StatusCase{"000\r\n", RequestKind::Login, std::nullopt},
        StatusCase{"001 ", RequestKind::Send, std::nullopt},
        StatusCase{" 002", RequestKind::Send, std::nullopt},
        StatusCase{"<error>", RequestKind::Send, std::nullopt},
        StatusCase{"110", RequestKind::Send, std::nullopt}));

TEST(SendFailureNotice, HasTheElevenLinesWithTheirSpaces) {
  const auto lines = Split(kSendFailureNotice, "\r\n");
  // Eleven lines mean ten breaks. The ASSERT ends the test on any other count, because the indexes
  // below go up to 10.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "Request/Response Failure!!!");
  EXPECT_EQ(lines[4], "1) No Internet Connection ");
  EXPECT_EQ(lines[8], "3) Connection lost, ");
  EXPECT_EQ(lines[10], "    So please check delivery reports before sending again.");
  for (const std::size_t empty : {1u, 3u, 5u, 7u}) EXPECT_EQ(lines[empty], "");
  // Once the CR LF pairs are gone, a CR or LF that is left must have stood alone.
  const std::string joined = ReplaceAll(kSendFailureNotice, "\r\n", "");
  EXPECT_EQ(joined.find_first_of("\r\n"), std::string::npos);  // every break is CR LF
}

}  // namespace
}  // namespace vlrs
