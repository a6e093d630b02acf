/*
 * Checks how a gateway reply is split into saved templates and sender IDs. A template is a name,
 * "|msg_name|", a text and "|msg_text|"; after "|SenderIDs_Data|" each ID is closed by "|sid|". A
 * table of small replies covers both sections, either one alone, and damaged or foreign text,
 * which yields empty lists or just the complete records. A separate test feeds a very long reply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "send/template_reply.h"

namespace vlrs {
namespace {

using Templates = std::vector<SavedTemplate>;
using Ids = std::vector<std::string>;

// A reply and the lists it must produce, both in reply order. The label becomes the suffix of the
// test name, so it must be unique and hold only letters, digits and underscores.
struct ReplyCase {
  const char* label;
  std::string reply;
  Templates templates;
  Ids senderIds;
};

class TemplateReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(TemplateReplyTest, ReadsTemplatesAndSenderIds) {
  const ReplyCase& c = GetParam();
  const TemplateReply parsed = ParseTemplateReply(c.reply);
  EXPECT_EQ(parsed.templates, c.templates);
  EXPECT_EQ(parsed.senderIds, c.senderIds);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TemplateReplyTest,
    ::testing::Values(
        ReplyCase{"both_sections",
                  "Hello|msg_name|Dear #B#, your order is "
                  "ready|msg_text|Bye|msg_name|Thanks|msg_text||SenderIDs_Data|"
                  "ALPHA|sid|BETA|sid|",
                  {{"Hello", "Dear #B#, your order is ready"}, {"Bye", "Thanks"}},
                  {"ALPHA", "BETA"}},
        ReplyCase{"sender_ids_only", "|SenderIDs_Data|ALPHA|sid|", {}, {"ALPHA"}},
        ReplyCase{"templates_only",
                  "A|msg_name|one|msg_text|B|msg_name|two|msg_text|",
                  {{"A", "one"}, {"B", "two"}},
                  {}},
        ReplyCase{"status_code", "002", {}, {}}, ReplyCase{"empty", "", {}, {}},
        ReplyCase{"error_text", "<ERROR>", {}, {}},
        // Everything after the last marker is no record; a second section marker ends the IDs.
        ReplyCase{"trailing_text", "A|msg_name|one|msg_text|half|msg_name|", {{"A", "one"}}, {}},
        ReplyCase{"second_section_marker", "|SenderIDs_Data|X|sid||SenderIDs_Data|Y|sid|", {}, {"X"}},
        ReplyCase{"ids_without_terminator", "|SenderIDs_Data|X|sid|Y", {}, {"X"}},
        // The text keeps everything after the first name marker, line breaks included.
        ReplyCase{"text_with_breaks", "N|msg_name|line1\r\nline2|msg_text|", {{"N", "line1\r\nline2"}}, {}},
        ReplyCase{"empty_name_and_text", "|msg_name||msg_text|", {{"", ""}}, {}},
        // Nothing usable: a record without a name marker, an empty sender ID.
        ReplyCase{"record_without_name_marker", "orphan|msg_text|A|msg_name|a|msg_text|", {{"A", "a"}}, {}},
        ReplyCase{"empty_sender_id", "|SenderIDs_Data||sid|S1|sid|", {}, {"S1"}}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.label); });

// Building 200000 records makes a parser that rescans or copies the rest of the reply for each
// record noticeably slow, though no time limit is asserted. Names count from n0, so the last is
// n199999, and the sender ID after them shows that the parser got to the end.
TEST(TemplateReplyScale, ManyTemplatesAreReadInOnePass) {
  std::string reply;
  constexpr int kCount = 200000;
  for (int i = 0; i < kCount; ++i) reply += "n" + std::to_string(i) + "|msg_name|t|msg_text|";
  reply += "|SenderIDs_Data|S|sid|";
  const TemplateReply parsed = ParseTemplateReply(reply);
  ASSERT_EQ(parsed.templates.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(parsed.templates.back().name, "n199999");
  EXPECT_EQ(parsed.senderIds, Ids{"S"});
}

}  // namespace
}  // namespace vlrs
