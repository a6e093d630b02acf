// The local gateway answering one large row-wise post, in process: the body the send composes for
// a million rows (numbers, the template, every row's cell data entry by entry), then the page's
// whole work on it. The time is part of every measured send, which waits for the answer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gateway/url_encode.h"
#include "gateway_pages.h"
#include "submit/bulk_request.h"
#include "submit/cell_data.h"

namespace {

using namespace vlrs;

// As the million-row benchmark's workbook: a name and an amount per row.
std::string LargePostBody(int rows) {
  std::string numbers;
  CellDataBuilder cells(CellDataBuilder::Encoding::EntryByEntry);
  char text[32];
  for (int r = 1; r <= rows; ++r) {
    std::snprintf(text, sizeof text, "%s00919%07d", r == 1 ? "" : ",", r);
    numbers += text;
    std::snprintf(text, sizeof text, "Client %d", r);
    cells.addEntry("A", text);
    std::snprintf(text, sizeof text, "%d.%02d", r * 5 / 4, r * 25 % 100);
    cells.addEntry("C", text);
    cells.endRecord();
  }
  BulkRequest request;
  request.mobileNumbers(numbers)
      .message(UrlEncode(EscapeAngleBrackets("Dear #A# your due is #C#")))
      .cellData(cells.finish())
      .user("bench")
      .plainPassword("secret")
      .senderName("VuzaDOZ")
      .concatSms(false)
      .typeOfService(false)
      .deliveryReport(0)
      .priority(0)
      .resellerDomain("reseller.example.net");
  return request.release();
}

void BM_LargeRowWisePost(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string body = LargePostBody(rows);
  sim::SimOptions options;
  options.accounts.push_back({"bench", "secret", 1'000'000'000, false, {}});
  for (auto _ : state) {
    // A fresh gateway each time: it keeps everything it was sent.
    state.PauseTiming();
    auto pages = std::make_unique<sim::GatewayPages>(options);
    sim::PageRequest request;
    request.method = "POST";
    request.path = "/" + std::string(BulkSendPage(false, static_cast<std::size_t>(rows),
                                                  SmallSchedulePage::PerRecipientTimes));
    request.target = request.path;
    request.contentType = "application/x-www-form-urlencoded";
    request.body = body;
    state.ResumeTiming();
    const auto outcome = pages->serve(std::move(request), {});
    state.PauseTiming();  // the gateway's teardown is no part of the answer
    if (outcome.reply.body != "000") state.SkipWithError(("the page answered " + outcome.reply.body).c_str());
    pages.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_LargeRowWisePost)
    ->Arg(100'000)
    ->Arg(999'999)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
