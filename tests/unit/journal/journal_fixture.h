#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/journaling_http_client.h"
#include "gateway/pages.h"
#include "gateway/send_journal.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "platform/sqlite_send_journal.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "shell/context.h"
#include "submit/bulk_request.h"
#include "support/temp_dir.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

inline const LocalDateTime kNow{2026, 12, 18, 10, 2, 0};
inline constexpr std::string_view kPassword = "S3cr3t-Pw!";

// The gateway behind the journal: records every call, answers POSTs from a queue (then "000").
class ScriptedGateway : public HttpClient {
 public:
  struct Post {
    std::string page;
    std::string body;
  };
  HttpReply post(std::string_view pagePath, std::string_view body) override {
    posts.push_back({std::string(pagePath), std::string(body)});
    if (onPost) onPost();
    if (replies.empty()) return "000";
    std::string reply = std::move(replies.front());
    replies.pop_front();
    return reply;
  }
  HttpReply get(std::string_view address) override {
    gets.emplace_back(address);
    return "modes";
  }

  std::vector<Post> posts;
  std::vector<std::string> gets;
  std::deque<std::string> replies;
  std::function<void()> onPost;
};

// Forwards to a journal the test keeps, so the test reads what the client wrote.
class SharedJournal : public SendJournal {
 public:
  explicit SharedJournal(SendJournal& j) : j_(j) {}
  std::int64_t recordPosting(const SubmissionRecord& r) override { return j_.recordPosting(r); }
  void recordOutcome(std::int64_t id, SubmissionState s, std::string_view reply) override {
    j_.recordOutcome(id, s, reply);
  }
  bool anyUnanswered(const LocalDateTime& since) override { return j_.anyUnanswered(since); }
  UnansweredOverlap findUnanswered(const std::vector<std::string_view>& n,
                                   const LocalDateTime& since) override {
    return j_.findUnanswered(n, since);
  }
  std::vector<JournalEntry> history(const std::optional<LocalDateTime>& since) override {
    return j_.history(since);
  }

 private:
  SendJournal& j_;
};

enum class JournalKind { Memory, Sqlite };

inline std::string JournalKindName(const ::testing::TestParamInfo<JournalKind>& info) {
  return info.param == JournalKind::Memory ? "Memory" : "Sqlite";
}

// The journaling transport in a Context with a headless Ui, a fixed clock and a saved workbook; the
// journal is in memory or a SQLite file in a fresh folder, which the test reads through its own
// connection.
class JournalFixture : public ::testing::TestWithParam<JournalKind> {
 protected:
  void SetUp() override {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    ctx.setUi(std::move(uiPort));
    auto clockPort = std::make_unique<FixedClock>(kNow);
    clock = clockPort.get();
    ctx.setClock(std::move(clockPort));
    ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.3}));
    auto appPort = std::make_unique<MemoryApplication>();
    MemoryWorkbook& book = appPort->newWorkbook(2);
    book.setPath("/data/customers.xlsx");
    ctx.setApp(std::move(appPort));
    ctx.state.UserName = "alice";
    ctx.state.Password = std::string(kPassword);

    journalFile = dir.path() / "state" / kSendJournalFileName;
    std::filesystem::create_directories(journalFile.parent_path());
    auto inner = std::make_unique<ScriptedGateway>();
    gateway = inner.get();
    useClient(std::make_unique<JournalingHttpClient>(std::move(inner), ctx, opener()));
  }

  void useClient(std::unique_ptr<JournalingHttpClient> client) {
    resendCheck = client.get();
    ctx.setHttp(std::move(client));
  }

  JournalingHttpClient::JournalOpener opener() {
    if (GetParam() == JournalKind::Memory) {
      return [this] { return std::make_unique<SharedJournal>(memory); };
    }
    return [this] { return std::make_unique<SqliteSendJournal>(journalFile); };
  }

  // The journal as the test reads it.
  SendJournal& journal() {
    if (GetParam() == JournalKind::Memory) return memory;
    if (!reader) reader = std::make_unique<SqliteSendJournal>(journalFile);
    return *reader;
  }

  // A bulk submission as the row-wise send builds it (scrambled password at the clock's time).
  static std::string Body(std::string_view numbers, std::string_view password = kPassword, bool large = false,
                          const LocalDateTime& at = kNow) {
    ScriptedRandom random({0.5});
    BulkRequest r;
    r.mobileNumbers(numbers).message("Hello+%23B%23").cellData("B%01north").user("alice");
    if (large) {
      r.plainPassword(password);
    } else {
      r.scrambledPassword(password, at, random);
    }
    r.senderName("VuzaDOZ").concatSms(false).typeOfService(false).deliveryReport(0).priority(0);
    r.resellerDomain("reseller.example.net");
    return r.release();
  }

  // A submission as the engines post it: the resend check's question first, nothing sent on a No.
  std::string send(std::string_view numbers, std::string_view page = kPageSendBulk) {
    const std::string body = Body(numbers, kPassword, false, clock->now());
    if (const auto question = resendCheck->resendQuestion(page, body)) {
      if (ui->messageBox(*question, ui::Buttons::YesNo, ui::Icon::Information, ui::kMessageTitle) !=
          ui::Answer::Yes) {
        return std::string(kNotSentAgainReply);
      }
    }
    return ctx.http().HttpPost(page, body);
  }

  std::vector<ui::HeadlessUi::Box> questions() const {
    std::vector<ui::HeadlessUi::Box> out;
    for (const auto& b : ui->boxes()) {
      if (b.buttons == ui::Buttons::YesNo) out.push_back(b);
    }
    return out;
  }

  TempDir dir;
  std::filesystem::path journalFile;
  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  FixedClock* clock = nullptr;
  ScriptedGateway* gateway = nullptr;
  // The client in use, as the engines hold it: the check they ask before a post.
  ResendCheck* resendCheck = nullptr;
  MemorySendJournal memory;
  std::unique_ptr<SqliteSendJournal> reader;
};

}  // namespace vlrs::testing
