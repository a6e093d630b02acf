// The gateway's reply to the delivery-report request, and the stored modes list the report form
// reads its mode entries from.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/runtime_error.h"
#include "reports/mode_list.h"
#include "reports/report_reply.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply = vlrs::fuzz::AsText(data, size);
  for (const std::size_t maxRecords : {std::size_t{0}, std::size_t{3}, std::size_t{1'048'575}}) {
    try {
      const vlrs::ReportReply read = vlrs::ReadReportReply(reply, maxRecords);
      VLRS_FUZZ_CHECK(read.report.records.size() <= maxRecords);
      if (read.kind == vlrs::ReportReply::Kind::Report) {
        VLRS_FUZZ_CHECK(read.report.headings.size() <= vlrs::kMaxReportFields);
        for (const auto& record : read.report.records) {
          VLRS_FUZZ_CHECK(record.size() <= vlrs::kMaxReportFields);
        }
      } else {
        VLRS_FUZZ_CHECK(read.report.records.empty());
      }
      if (reply.empty()) VLRS_FUZZ_CHECK(read.kind == vlrs::ReportReply::Kind::NoResponse);
    } catch (const vlrs::RuntimeError&) {
      // A record too wide for a sheet: refused before anything is written.
    }
  }
  vlrs::UnescapeReportField(reply);

  const auto modes = vlrs::ModeEntries(reply);
  VLRS_FUZZ_CHECK(!modes.empty() && modes.back().name == vlrs::kAllModesName && modes.back().data == 0);
  for (const auto& mode : modes) VLRS_FUZZ_CHECK(!vlrs::ModeField(mode.data).empty());
  return 0;
}
