/*
 * Sorts a gateway reply into one of the reply kinds and, for a report, splits it into headings and
 * data records. ReadReportReply tests the special replies first, since what is left over is taken
 * as data, and only then splits records and fields. Fields enforces the column limit for headings
 * and data alike. Unescaping comes last, on single data fields, because it brings back the very
 * characters that separate records and fields.
 */
#include "reports/report_reply.h"

#include <algorithm>
#include <optional>

#include "base/runtime_error.h"
#include "base/text.h"
#include "gateway/status_texts.h"

namespace vlrs {

namespace {

constexpr std::string_view kEscapedComma = "\xE2\x82\xAC";  // U+20AC, the byte 0x80 of the code page

// The status replies this request knows; any other text is report data.
std::optional<std::string_view> ReportStatusText(std::string_view reply) {
  if (reply == kStatusInvalidUser || reply == kStatusInvalidPassword || reply == kStatusInvalidParameters ||
      reply == kStatusAccountBlocked || reply == kStatusGatewayError) {
    return StatusText(reply, RequestKind::DeliveryReport);
  }
  return std::nullopt;
}

// The fields of record `recordNumber` (0 = the headings).
std::vector<std::string> Fields(std::string_view record, std::size_t recordNumber) {
  std::vector<std::string> fields = Split(record, "-");
  if (fields.size() > kMaxReportFields) {
    const std::string which =
        recordNumber == 0 ? "The heading record" : "Record " + std::to_string(recordNumber);
    throw RuntimeError(kErrApplication, which + " of the delivery report has " +
                                            std::to_string(fields.size()) + " fields; a sheet has room for " +
                                            std::to_string(kMaxReportFields) +
                                            " (columns A to IV). No report was written.");
  }
  return fields;
}

}  // namespace

std::string UnescapeReportField(std::string_view field) {
  // One pass; none of the replacements can form another escape.
  std::string out;
  // No replacement is longer than what it replaces, so the input's size is enough.
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (field.substr(i, kEscapedComma.size()) == kEscapedComma) {
      out += ',';
      i += kEscapedComma.size() - 1;
    } else if (c == '\r' && i + 1 < field.size() && field[i + 1] == '\n') {
      out += ' ';
      ++i;
    } else if (c == '~') {
      out += '-';
    } else if (c == '\x01') {
      out += ',';
    } else {
      out += c;
    }
  }
  return out;
}

ReportReply ReadReportReply(std::string_view reply, std::size_t maxDataRecords) {
  ReportReply result;
  const std::string trimmed = Trim(reply);
  if (trimmed.empty()) {
    result.kind = ReportReply::Kind::NoResponse;
    return result;
  }
  // The markers are removed wherever they stand, so "0" and the status codes are recognized with
  // or without them: "<VELORANTIS>0</VELORANTIS>" leaves "0".
  const std::string rest = ReplaceAll(ReplaceAll(trimmed, kReportOpenMarker, ""), kReportCloseMarker, "");
  if (rest == "0") {
    result.kind = ReportReply::Kind::NoRecords;
    return result;
  }
  if (rest.empty()) {
    result.kind = ReportReply::Kind::NoReport;
    return result;
  }
  if (const auto text = ReportStatusText(rest)) {
    result.kind = ReportReply::Kind::Status;
    result.statusText = std::string(*text);
    return result;
  }

  // Looks in `trimmed` because `rest` has already lost the markers. Either marker alone is enough
  // to go on.
  if (trimmed.find(kReportOpenMarker) == std::string::npos &&
      trimmed.find(kReportCloseMarker) == std::string::npos) {
    result.kind = ReportReply::Kind::Unmarked;
    result.statusText = std::string(kUnmarkedReportText) + ReplyExcerpt(trimmed);
    return result;
  }

  result.kind = ReportReply::Kind::Report;
  const std::vector<std::string> records = Split(rest, ",");
  result.report.headings = Fields(records.front(), 0);
  // The first record is the headings and does not count. With 5 records and room for 3, there are
  // 4 data records: 3 are kept and 1 is left out.
  const std::size_t count = std::min(records.size() - 1, maxDataRecords);
  result.report.recordsLeftOut = records.size() - 1 - count;
  result.report.records.reserve(count);
  for (std::size_t r = 1; r <= count; ++r) {
    std::vector<std::string> fields = Fields(records[r], r);
    // The record is already split, so "a~b" becomes the single field "a-b" instead of two fields.
    for (std::string& field : fields) field = UnescapeReportField(field);
    result.report.records.push_back(std::move(fields));
  }
  return result;
}

}  // namespace vlrs
