#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

inline constexpr std::string_view kReportOpenMarker = "<VELORANTIS>";
inline constexpr std::string_view kReportCloseMarker = "</VELORANTIS>";

// The most fields a record may have: one per column, "A" to "IV".
inline constexpr std::size_t kMaxReportFields = 256;

// A delivery report read from the gateway's reply: the heading record as it stands and the data
// records with their fields unescaped.
struct DeliveryReport {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> records;
  std::size_t recordsLeftOut = 0;  // data records of the reply beyond the ones kept
};

// What a reply to the delivery-report request says.
struct ReportReply {
  enum class Kind {
    NoResponse,  // empty: no reply at all
    NoRecords,   // "0" once the markers are gone
    NoReport,    // nothing once the markers are gone
    Status,      // a status code of the request; `statusText` says what it means
    Unmarked,    // records without the report's markers: no report (an error page); `statusText` says so
    Report,
  };
  Kind kind = Kind::NoResponse;
  std::string statusText;
  DeliveryReport report;
};

// A data field as the gateway escapes it: the Windows-1252 byte 0x80 (U+20AC here) and the code-1
// character each stand for ",", "~" for "-", CR LF for one space.
std::string UnescapeReportField(std::string_view field);

// The text shown for a reply that carries records without the report's markers, ending in the reply.
inline constexpr std::string_view kUnmarkedReportText = "The gateway's reply is no delivery report:\n\n";

// Reads a reply (UTF-8 text, blanks at both ends not yet trimmed). Records count as a report only
// inside the markers; without them the reply is Unmarked and nothing of it is written. Records are separated
// by "," and fields by "-"; the first record holds the headings. At most `maxDataRecords` data records are
// kept; further ones are only counted (recordsLeftOut). Throws RuntimeError when a kept record has more than
// kMaxReportFields fields, so nothing is written of a report that cannot be written whole.
ReportReply ReadReportReply(std::string_view reply, std::size_t maxDataRecords);

}  // namespace vlrs
