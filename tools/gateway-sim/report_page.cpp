// Delivery reports of the messages delivered between two dates.
#include <charconv>

#include "base/cp1252.h"
#include "base/text.h"
#include "gateway_pages.h"

namespace vlrs::sim {

namespace {

constexpr std::string_view kModeLetters = "LCMGERBAH";  // the modes list of Get_Modes.asp
constexpr std::string_view kHeadings = "Mobile Number-Sender ID-Message-Status-Submitted On-Delivered On";

struct Date {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const Date&) const = default;
};

std::optional<int> Number(std::string_view s, std::size_t maxDigits) {
  int v = 0;
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// "M/D/YYYY", leading zeros allowed.
std::optional<Date> ParseDate(std::string_view text) {
  const auto parts = Split(Trim(text), "/");
  if (parts.size() != 3) return std::nullopt;
  const auto m = Number(parts[0], 2), d = Number(parts[1], 2), y = Number(parts[2], 4);
  if (!m || !d || !y || parts[2].size() != 4 || !IsValidDate(*y, *m, *d)) return std::nullopt;
  return Date{*y, *m, *d};
}

std::string When(SimTime t) {
  return FormatDateTime(ToLocal(t), "m/d/yyyy h:nn:ss AM/PM");
}

// Inside a data field "," travels as the byte 0x80 and "-" as "~"; a line break travels as CR LF,
// which the client shows as one space.
std::string EscapeField(std::string_view utf8) {
  std::string bytes = Utf8ToCp1252(utf8);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == ',') {
      out += '\x80';
    } else if (c == '-') {
      out += '~';
    } else if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

PageReply GatewayPages::deliveryReports(const FormFields& form, std::string& note) {
  const Auth auth = authenticate(form, true, false, note);
  if (!auth.account) return TextReply(auth.refusal);
  const auto from = ParseDate(form.text("FromDate"));
  const auto to = ParseDate(form.text("ToDate"));
  const std::string mode = form.text("TOD");
  const bool knownMode =
      mode == "ALL" || (mode.size() == 1 && kModeLetters.find(mode[0]) != std::string::npos);
  if (!from || !to || *to < *from || !knownMode) {
    note = "FromDate and ToDate must be M/D/YYYY with FromDate <= ToDate, TOD a mode letter or ALL";
    PageReply reply;
    reply.body = "005";
    return reply;
  }

  // Everything sent through these pages was submitted from the spreadsheet: mode L.
  const bool modeMatches = mode == "ALL" || mode == "L";
  bool any = false;
  std::string records;
  for (const auto& stored : messages_) {
    const Submission& submission = submissionOf(stored);
    if (submission.user != auth.account->account.user || stored.status != MessageStatus::Delivered) continue;
    any = true;
    const LocalDateTime submitted = ToLocal(submission.submitted);
    const Date day{submitted.year, submitted.month, submitted.day};
    if (!modeMatches || day < *from || *to < day) continue;
    records += ',';
    records += EscapeField(numberOf(stored)) + '-' + EscapeField(submission.sender) + '-' +
               EscapeField(textOf(stored)) + '-' + EscapeField("Delivered") + '-' +
               EscapeField(When(submission.submitted)) + '-' + EscapeField(When(dueOf(stored)));
  }
  PageReply reply;
  if (!any) {
    reply.body = "0";  // nothing was ever delivered for this account
  } else if (records.empty()) {
    reply.body = "<VELORANTIS></VELORANTIS>";  // no report for these dates
  } else {
    reply.body = "<VELORANTIS>" + std::string(kHeadings) + records + "</VELORANTIS>";
  }
  return reply;
}

}  // namespace vlrs::sim
